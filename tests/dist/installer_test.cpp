// The Windows Installer packages as an administrator deploys them, with the
// system's msiexec, silently: what an install puts in place and registers,
// the installed program at work, an upgrade, a refused downgrade, and a
// removal that leaves the reader's folder c:\Tervalen alone. The packages are
// the ones the dist_artefacts test packed; the newer ones differ only in
// their version.
#include "document_catalogue.h"
#include "exported_documents.h"
#include "program.h"
#include "reader_export.h"
#include "shell_probe_log.h"
#include "test_files.h"
#include "text.h"

#include <windows.h>
#include <msi.h>
#include <msiquery.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

namespace {

using test::kExportFolder;

const std::wstring kDescription = L"Справочные документы к книге по экономике строительства";

struct Arch {
    const char* name;
    int programFiles;  // where the package installs, as this 64-bit test sees it
    const char* other;
    int otherProgramFiles;
};

void PrintTo(const Arch& arch, std::ostream* out) { *out << arch.name; }

// Every .msi of one architecture in a folder.
std::vector<std::wstring> PackagesIn(const char* folder, const char* arch) {
    std::vector<std::wstring> found;
    const std::wstring dir = test::HostPath(folder);
    const std::wstring suffix = L"-windows-" + WideFromText(arch) + L".msi";
    for (const std::wstring& name : test::List(dir)) {
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            found.push_back(dir + L"\\" + name);
        }
    }
    return found;
}

// What the package itself says its property `name` is.
std::wstring PackageProperty(const std::wstring& package, const std::wstring& name) {
    std::wstring value;
    MSIHANDLE database = 0;
    if (MsiOpenDatabaseW(package.c_str(), MSIDBOPEN_READONLY, &database) != ERROR_SUCCESS) return value;
    MSIHANDLE view = 0;
    const std::wstring query = L"SELECT `Value` FROM `Property` WHERE `Property`='" + name + L"'";
    if (MsiDatabaseOpenViewW(database, query.c_str(), &view) == ERROR_SUCCESS) {
        MSIHANDLE record = 0;
        if (MsiViewExecute(view, 0) == ERROR_SUCCESS && MsiViewFetch(view, &record) == ERROR_SUCCESS) {
            wchar_t text[256];
            DWORD size = 256;
            if (MsiRecordGetStringW(record, 1, text, &size) == ERROR_SUCCESS) value = text;
            MsiCloseHandle(record);
        }
        MsiCloseHandle(view);
    }
    MsiCloseHandle(database);
    return value;
}

// The codes of the installed products of an upgrade code.
std::vector<std::wstring> InstalledProducts(const std::wstring& upgradeCode) {
    std::vector<std::wstring> products;
    wchar_t code[39];
    for (DWORD index = 0; MsiEnumRelatedProductsW(upgradeCode.c_str(), 0, index, code) == ERROR_SUCCESS; ++index) {
        products.push_back(code);
    }
    return products;
}

std::wstring ProductInfo(const std::wstring& product, const wchar_t* property) {
    wchar_t value[MAX_PATH] = L"";
    DWORD size = MAX_PATH;
    if (MsiGetProductInfoW(product.c_str(), property, value, &size) != ERROR_SUCCESS) return L"";
    return value;
}

// Runs the system's msiexec with these arguments, silently; its exit code
// (STILL_ACTIVE when it did not end within 3 minutes or did not start).
DWORD Msiexec(const wchar_t* action, const std::wstring& package) {
    test::Program msiexec(test::InSystemFolder(L"msiexec.exe"), {}, {action, package, L"/qn"});
    return msiexec.WaitForExit(180000);
}

DWORD Install(const std::wstring& package) { return Msiexec(L"/i", package); }
DWORD Remove(const std::wstring& package) { return Msiexec(L"/x", package); }

std::wstring KnownFolder(int csidl) {
    wchar_t path[MAX_PATH] = L"";
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

// Windows Installer puts a per-machine package's shortcut in the common
// Start menu; Wine's msi resolves ProgramMenuFolder to the user's Start menu
// whatever ALLUSERS says. Either place counts; both at once would not.
std::vector<std::wstring> StartMenuShortcuts() {
    std::vector<std::wstring> found;
    for (int folder : {CSIDL_COMMON_PROGRAMS, CSIDL_PROGRAMS}) {
        const std::wstring path = KnownFolder(folder) + L"\\Tervalen.lnk";
        if (test::Exists(path)) found.push_back(path);
    }
    return found;
}

struct Shortcut {
    std::wstring target;
    std::wstring description;
    std::wstring workingDirectory;
};

std::optional<Shortcut> ReadShortcut(const std::wstring& path) {
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link)))) {
        return std::nullopt;
    }
    std::optional<Shortcut> read;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        wchar_t target[MAX_PATH] = L"", description[INFOTIPSIZE] = L"", directory[MAX_PATH] = L"";
        if (SUCCEEDED(file->Load(path.c_str(), STGM_READ)) &&
            SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH)) &&
            SUCCEEDED(link->GetDescription(description, INFOTIPSIZE)) &&
            SUCCEEDED(link->GetWorkingDirectory(directory, MAX_PATH))) {
            read = Shortcut{target, description, directory};
        }
        file->Release();
    }
    link->Release();
    return read;
}

std::wstring Lower(std::wstring text) {
    CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

class Installer : public ::testing::TestWithParam<Arch> {
protected:
    void SetUp() override {
        CoInitialize(nullptr);
        const auto older = PackagesIn(TERVALEN_DIST_DIR, GetParam().name);
        const auto newer = PackagesIn(TERVALEN_NEWER_DIR, GetParam().name);
        ASSERT_EQ(older.size(), 1u) << "the packed package of " << GetParam().name;
        ASSERT_EQ(newer.size(), 1u) << "the newer package of " << GetParam().name;
        package_ = older[0];
        newer_ = newer[0];
        upgradeCode_ = PackageProperty(package_, L"UpgradeCode");
        ASSERT_FALSE(upgradeCode_.empty());
        installFolder_ = KnownFolder(GetParam().programFiles) + L"\\Tervalen";
        Clean();
    }
    void TearDown() override {
        Clean();
        CoUninitialize();
    }

    // Nothing of Tervalen installed, no reader's folder, no shell request.
    void Clean() {
        for (const std::wstring& product : InstalledProducts(upgradeCode_)) Remove(product);
        test::Remove(kExportFolder);
        test::ClearShellRequests();
    }

    void ExpectNothingOfTheProgramLeft(const std::wstring& product) {
        EXPECT_TRUE(InstalledProducts(upgradeCode_).empty());
        EXPECT_EQ(MsiQueryProductStateW(product.c_str()), INSTALLSTATE_UNKNOWN);
        EXPECT_FALSE(test::Exists(installFolder_)) << TextFromWide(installFolder_) << " stayed";
        EXPECT_TRUE(StartMenuShortcuts().empty());
        // Windows Installer's own copy of the icon, for the installed programs.
        EXPECT_FALSE(test::Exists(KnownFolder(CSIDL_WINDOWS) + L"\\Installer\\" + product));
    }

    std::wstring package_, newer_, upgradeCode_, installFolder_;
};

TEST_P(Installer, SilentInstallPutsTheProgramAndItsShortcutInPlaceAndRegistersIt) {
    ASSERT_EQ(Install(package_), 0u);
    const std::wstring product = PackageProperty(package_, L"ProductCode");
    EXPECT_EQ(InstalledProducts(upgradeCode_), std::vector<std::wstring>{product});

    const std::wstring program = installFolder_ + L"\\Tervalen.exe";
    EXPECT_EQ(test::List(installFolder_), std::vector<std::wstring>{L"Tervalen.exe"});

    const auto shortcuts = StartMenuShortcuts();
    ASSERT_EQ(shortcuts.size(), 1u);
    const auto shortcut = ReadShortcut(shortcuts[0]);
    ASSERT_TRUE(shortcut);
    EXPECT_EQ(Lower(shortcut->target), Lower(program));
    EXPECT_EQ(shortcut->description, kDescription);
    // A folder property of Windows Installer ends with a backslash.
    EXPECT_EQ(Lower(shortcut->workingDirectory), Lower(installFolder_ + L"\\"));

    // The entry in the installed programs, as Windows Installer keeps it.
    wchar_t context[8] = L"";
    DWORD size = 8;
    EXPECT_EQ(MsiGetProductInfoExW(product.c_str(), nullptr, MSIINSTALLCONTEXT_MACHINE,
                                   INSTALLPROPERTY_PRODUCTSTATE, context, &size),
              static_cast<UINT>(ERROR_SUCCESS))
        << "not installed for the whole machine";
    EXPECT_EQ(ProductInfo(product, INSTALLPROPERTY_INSTALLEDPRODUCTNAME), L"Tervalen");
    EXPECT_EQ(ProductInfo(product, INSTALLPROPERTY_PUBLISHER), L"Tervalen");
    EXPECT_EQ(ProductInfo(product, INSTALLPROPERTY_VERSIONSTRING), PackageProperty(package_, L"ProductVersion"));
    const std::wstring icon = ProductInfo(product, INSTALLPROPERTY_PRODUCTICON);
    EXPECT_EQ(test::ReadFile(icon), test::ReadFile(test::HostPath(TERVALEN_ICON)));
}

TEST_P(Installer, TheInstalledProgramExportsAndRemovalLeavesTheReadersFolderAsItWas) {
    ASSERT_EQ(Install(package_), 0u);
    const auto shortcuts = StartMenuShortcuts();
    ASSERT_EQ(shortcuts.size(), 1u);
    const auto shortcut = ReadShortcut(shortcuts[0]);
    ASSERT_TRUE(shortcut);

    ASSERT_NO_FATAL_FAILURE(test::ExportThroughButton(shortcut->target, CatalogueRow("Button38")));
    // The reader's own copies, beside what the program wrote.
    test::WriteFile(kExportFolder + L"\\Аренда, мои пометки.xls", "the reader's notes");
    CreateDirectoryW((kExportFolder + L"\\Архив").c_str(), nullptr);
    test::WriteFile(kExportFolder + L"\\Архив\\2024.docx", "kept");
    const auto before = test::FilesBelow(kExportFolder);
    ASSERT_EQ(before.size(), 3u);

    ASSERT_EQ(Remove(package_), 0u);
    ExpectNothingOfTheProgramLeft(PackageProperty(package_, L"ProductCode"));
    EXPECT_EQ(test::FilesBelow(kExportFolder), before);
}

TEST_P(Installer, ANewerVersionReplacesTheOlderAndAnOlderOneIsRefused) {
    ASSERT_EQ(Install(package_), 0u);
    ASSERT_EQ(Install(newer_), 0u);
    const std::wstring newer = PackageProperty(newer_, L"ProductCode");
    EXPECT_EQ(InstalledProducts(upgradeCode_), std::vector<std::wstring>{newer});
    EXPECT_EQ(ProductInfo(newer, INSTALLPROPERTY_VERSIONSTRING), PackageProperty(newer_, L"ProductVersion"));
    EXPECT_EQ(MsiQueryProductStateW(PackageProperty(package_, L"ProductCode").c_str()), INSTALLSTATE_UNKNOWN);
    EXPECT_EQ(test::List(installFolder_), std::vector<std::wstring>{L"Tervalen.exe"});
    EXPECT_EQ(StartMenuShortcuts().size(), 1u);

    EXPECT_NE(Install(package_), 0u);
    EXPECT_EQ(InstalledProducts(upgradeCode_), std::vector<std::wstring>{newer});
    EXPECT_TRUE(test::Exists(installFolder_ + L"\\Tervalen.exe"));

    ASSERT_EQ(Remove(newer_), 0u);
    ExpectNothingOfTheProgramLeft(newer);
}

// A machine holds one Tervalen: the other build of the same version, installed
// first, gives way.
TEST_P(Installer, ReplacesTheOtherBuildOfTheSameVersion) {
    const auto others = PackagesIn(TERVALEN_DIST_DIR, GetParam().other);
    ASSERT_EQ(others.size(), 1u);
    ASSERT_EQ(Install(others[0]), 0u);
    const std::wstring otherFolder = KnownFolder(GetParam().otherProgramFiles) + L"\\Tervalen";
    ASSERT_TRUE(test::Exists(otherFolder + L"\\Tervalen.exe"));

    ASSERT_EQ(Install(package_), 0u);
    EXPECT_EQ(InstalledProducts(upgradeCode_), std::vector<std::wstring>{PackageProperty(package_, L"ProductCode")});
    EXPECT_FALSE(test::Exists(otherFolder)) << TextFromWide(otherFolder) << " stayed";
    const auto shortcuts = StartMenuShortcuts();
    ASSERT_EQ(shortcuts.size(), 1u);
    const auto shortcut = ReadShortcut(shortcuts[0]);
    ASSERT_TRUE(shortcut);
    EXPECT_EQ(Lower(shortcut->target), Lower(installFolder_ + L"\\Tervalen.exe"));
}

// Each architecture's package runs apart: the 32-bit one's program needs the
// prefix's 32-bit side.
INSTANTIATE_TEST_SUITE_P(X64, Installer, ::testing::Values(Arch{"x64", CSIDL_PROGRAM_FILES, "x86", CSIDL_PROGRAM_FILESX86}),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(X86, Installer, ::testing::Values(Arch{"x86", CSIDL_PROGRAM_FILESX86, "x64", CSIDL_PROGRAM_FILES}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
