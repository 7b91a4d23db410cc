// The system libraries the program loads by hand (the shell's, the common
// controls', the accessibility ones) on Windows 7 without its DLL-search
// update, which refuses LOAD_LIBRARY_SEARCH_SYSTEM32: each is then taken by
// its full path in the system folder, never by the plain search, and a
// click's request still reaches the shell. Where the flag works it is used.
#include "exceptions.h"
#include "file_system.h"
#include "library_layer.h"
#include "parked_exception.h"
#include "shell.h"
#include "shell_probe_log.h"
#include "system_library.h"
#include "test_files.h"
#include "text.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::wstring InSystemFolder(const std::wstring& name) {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    return std::wstring(folder, length) + L"\\" + name;
}

std::string Describe(const std::vector<test::LibraryLoad>& loads) {
    std::string text;
    for (const auto& load : loads) {
        text += "\n  " + TextFromWide(load.name) + " flags " + std::to_string(load.flags) +
                (load.refused ? " refused" : load.loaded ? " loaded" : " failed");
    }
    return text;
}

// Checks that every load the layer let through named `name` by its full path
// in the system folder; whether one of them loaded it.
bool TakenByFullPathOnly(const std::vector<test::LibraryLoad>& loads, const std::wstring& name) {
    const std::wstring path = InSystemFolder(name);
    bool loaded = false;
    for (const auto& load : loads) {
        if (load.refused) continue;
        EXPECT_EQ(_wcsicmp(load.name.c_str(), path.c_str()), 0) << "not by its full path:" << Describe(loads);
        loaded = loaded || load.loaded;
    }
    return loaded;
}

struct Library {
    const wchar_t* name;
    const char* function;
};

class SystemLibrary : public ::testing::TestWithParam<Library> {};

TEST_P(SystemLibrary, IsTakenByItsFullPathWhereTheSearchFlagIsRefused) {
    const test::LibraryLayer windows7WithoutTheUpdate(true);
    const TSystemLibrary library(GetParam().name);
    EXPECT_NE(library.Function(GetParam().function), nullptr);
    const auto loads = windows7WithoutTheUpdate.Loads();
    EXPECT_TRUE(TakenByFullPathOnly(loads, GetParam().name)) << Describe(loads);
}

TEST_P(SystemLibrary, IsTakenThroughTheSearchFlagWhereItWorks) {
    const test::LibraryLayer updated(false);
    const TSystemLibrary library(GetParam().name);
    EXPECT_NE(library.Function(GetParam().function), nullptr);
    const auto loads = updated.Loads();
    ASSERT_EQ(loads.size(), 1u) << Describe(loads);
    EXPECT_EQ(loads[0].name, GetParam().name);
    EXPECT_EQ(loads[0].flags, static_cast<DWORD>(LOAD_LIBRARY_SEARCH_SYSTEM32));
}

INSTANTIATE_TEST_SUITE_P(Program, SystemLibrary,
                         ::testing::Values(Library{L"shell32.dll", "ShellExecuteW"},
                                           Library{L"comctl32.dll", "InitCommonControlsEx"},
                                           Library{L"oleacc.dll", "CreateStdAccessibleObject"},
                                           Library{L"oleaut32.dll", "SysAllocString"}),
                         [](const auto& info) {
                             const std::string name = TextFromWide(info.param.name);
                             return name.substr(0, name.find('.'));
                         });

TEST(SystemLibraryMissing, GivesNoFunctionWhereTheSearchFlagIsRefused) {
    const test::LibraryLayer windows7WithoutTheUpdate(true);
    const TSystemLibrary library(L"tervalen-no-such-library.dll");
    EXPECT_EQ(library.Function("Anything"), nullptr);
    const auto loads = windows7WithoutTheUpdate.Loads();
    EXPECT_FALSE(TakenByFullPathOnly(loads, L"tervalen-no-such-library.dll")) << Describe(loads);
}

// This process's first request of the shell: the shell library is loaded
// under the layer, as on such a system.
TEST(ShellOpen, ReachesTheShellWhereTheSearchFlagIsRefused) {
    const std::wstring folder = L"C:\\old-windows";
    const std::wstring document = folder + L"\\Проба старой системы.xls";
    test::Remove(folder);
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    test::WriteFile(document, "document");
    test::ClearShellRequests();
    std::vector<test::LibraryLoad> loads;
    {
        const test::LibraryLayer windows7WithoutTheUpdate(true);
        ShellOpen(WindowRef{}, TextFromWide(document), [] { ADD_FAILURE() << "the shell was not reached"; });
        loads = windows7WithoutTheUpdate.Loads();
    }
    const auto requests = test::ShellRequests(1, 10000);
    test::Remove(folder);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].commandLine.find(document), std::wstring::npos) << TextFromWide(requests[0].commandLine);
    EXPECT_TRUE(TakenByFullPathOnly(loads, L"shell32.dll")) << Describe(loads);
}

// A system whose shell library cannot be loaded at all (its own run: the
// shell library is asked for once per process). Nothing can open the
// document and the shell cannot say so: the caller is told, once, and the
// error its handler raises is the loop's to report.
TEST(ShellOpenWithoutTheShell, TellsItsCaller) {
    std::vector<test::LibraryLoad> loads;
    int told = 0;
    {
        const test::LibraryLayer noShell(false, L"shell32.dll");
        ShellOpen(WindowRef{}, "C:\\nowhere\\Документ.xls", [&] {
            ++told;
            throw Exception("Raised by the caller");
        });
        loads = noShell.Loads();
    }
    EXPECT_EQ(told, 1) << Describe(loads);
    const std::exception_ptr parked = TakeParkedException();
    ASSERT_TRUE(parked);
    try {
        std::rethrow_exception(parked);
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "Raised by the caller");
    }
    EXPECT_FALSE(TakeParkedException());
}

// The Documents folder's look-up and the shell's request both need the shell
// library: it is asked for once in the process, whichever comes first, and
// not again (its own run: the first request of the process). The layer
// makes it missing, so that no request reaches a shell.
TEST(OneLoaderPerLibrary, TheShellLibraryIsAskedForOnceForTheDocumentsFolderAndTheShell) {
    std::vector<test::LibraryLoad> loads;
    {
        const test::LibraryLayer noShell(false, L"shell32.dll");
        EXPECT_FALSE(PrivateUserFolderPath("Tervalen"));
        ShellOpen(WindowRef{}, "C:\\nowhere\\Документ.xls", [] {});
        EXPECT_FALSE(PrivateUserFolderPath("Tervalen"));
        loads = noShell.Loads();
    }
    const auto shellLoads = std::count_if(loads.begin(), loads.end(), [](const test::LibraryLoad& load) {
        return _wcsicmp(load.name.c_str(), L"shell32.dll") == 0;
    });
    EXPECT_EQ(shellLoads, 1) << Describe(loads);
}

}  // namespace
