// A computer that several readers share. Every folder and file the export
// makes is the reader's alone; an unchanged document that others could still
// change is replaced by a fresh file before the shell has it; nothing in
// another user's folder, nor another user's file or folder under a
// document's name, is touched, and the document goes to the reader's own
// Documents\Tervalen instead, as it does where c:\Tervalen cannot be made or
// takes no new file. Wine keeps none of the permissions a program sets, so
// what the export asks for is seen through a file layer beneath it; who owns
// a folder Wine does show (a folder given to `nobody` on the Unix side is
// another user's, S-1-5-7), and an unprivileged user's Unix permissions bind.
#include "export_folder.h"
#include "export_test_documents.h"
#include "exported_documents.h"
#include "file_layer.h"
#include "open_embedded_document.h"
#include "owners.h"
#include "program.h"
#include "shell_probe_log.h"
#include "test_files.h"
#include "text.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>
#include <winioctl.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using test::kExportFolder;
using test::OwnExportFolder;

const std::wstring kSmallFile = WideFromText(kSmall.FileName);

// The reader's alone, as the file layer writes an ACL: the reader, the system
// and the administrators with full access, nothing inherited; a folder's
// entries go on to what is made in it.
std::string Private(bool folder) {
    const std::string inherit = folder ? "OICI" : "";
    const std::string user = TextFromWide(test::CurrentUserSid());
    return "D:P(A;" + inherit + ";FA;;;" + user + ")(A;" + inherit + ";FA;;;SY)(A;" + inherit + ";FA;;;BA)";
}

// What an earlier version's folder and files had, inherited from C:\, where
// every signed-in user may change what is below: everyone may change them.
// Set once the object exists: Wine makes a new file's Unix mode from the
// security asked for, less the umask's bits.
void OpenToEveryone(const std::wstring& path) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:(A;OICI;FA;;;WD)", SDDL_REVISION_1,
                                                                     &descriptor, nullptr));
    BOOL present = FALSE, defaulted = FALSE;
    PACL acl = nullptr;
    GetSecurityDescriptorDacl(descriptor, &present, &acl, &defaulted);
    const DWORD set = SetNamedSecurityInfoW(const_cast<wchar_t*>(path.c_str()), SE_FILE_OBJECT,
                                            DACL_SECURITY_INFORMATION, nullptr, nullptr, acl, nullptr);
    LocalFree(descriptor);
    ASSERT_EQ(set, static_cast<DWORD>(ERROR_SUCCESS));
}

void MakeOpenFolder(const std::wstring& path) {
    ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr));
    OpenToEveryone(path);
}

void WriteOpenFile(const std::wstring& path, const std::string& bytes) {
    test::WriteFile(path, bytes);
    OpenToEveryone(path);
}

// The calls that begin with `kind` ("permit", "create"...).
std::vector<std::string> CallsOf(const std::vector<std::string>& calls, const std::string& kind) {
    std::vector<std::string> found;
    for (const std::string& call : calls) {
        if (call.starts_with(kind + " ")) found.push_back(call);
    }
    return found;
}

std::vector<std::string> CallsNaming(const std::vector<std::string>& calls, const std::wstring& name) {
    std::string named(" ");
    named += TextFromWide(name);
    std::vector<std::string> found;
    for (const std::string& call : calls) {
        if (call.find(named) != std::string::npos) found.push_back(call);
    }
    return found;
}

// Every call on the folder itself and none on what is in it: it may be made
// where it is missing and opened to see whose it is, nothing more.
void ExpectOnlyLookedAt(const std::vector<std::string>& calls) {
    for (const std::string& call : calls) {
        // The shell is asked for the document elsewhere, named by its whole path.
        const bool elsewhere = call.starts_with("shell ") && call.find('\\') != std::string::npos;
        EXPECT_TRUE(call == "open ." || call == "close ." || call.starts_with("mkdir . ") || elsewhere)
            << call << " in " << ::testing::PrintToString(calls);
    }
}

// The document in the reader's Documents\Tervalen, and the shell asked to
// open it there.
void ExpectOpenedFromTheReadersDocuments() {
    const std::wstring path = OwnExportFolder() + L"\\" + kSmallFile;
    EXPECT_EQ(test::ReadFile(path), FixtureBytes("small.bin")) << TextFromWide(path);
    const auto requests = test::ShellRequests(1, 10000);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].commandLine.find(path), std::wstring::npos) << TextFromWide(requests[0].commandLine);
}

// The folder given to another user, with what is in it.
void GiveAway(const std::wstring& folder) {
    for (const auto& [name, bytes] : test::FilesBelow(folder)) {
        ASSERT_TRUE(test::GiveToAnotherUser(folder + L"\\" + name)) << TextFromWide(name);
    }
    ASSERT_TRUE(test::GiveToAnotherUser(folder));
}

class SharedComputer : public test::EmptyExportFolder {};

// How c:\Tervalen stands before the program makes sure of it, and whether it
// then has to make it the reader's alone.
struct FolderBefore {
    const char* name;
    void (*arrange)();
    bool permitted;
};

class ExportFolderSecurity : public SharedComputer, public ::testing::WithParamInterface<FolderBefore> {};

TEST_P(ExportFolderSecurity, TheFolderIsTheReadersAloneAndWhatItHoldsStays) {
    GetParam().arrange();
    const auto before = test::FilesBelow(kExportFolder);
    std::vector<std::string> calls;
    {
        test::FileLayer layer(kExportFolder);
        EnsureExportFolder();
        calls = layer.Calls();
    }
    for (const std::string& made : CallsOf(calls, "mkdir")) EXPECT_EQ(made, "mkdir . " + Private(true));
    // On the folder itself only, never passed down to what it holds.
    EXPECT_EQ(CallsOf(calls, "permit"),
              GetParam().permitted ? std::vector<std::string>{"permit . " + Private(true)} : std::vector<std::string>{})
        << ::testing::PrintToString(calls);
    EXPECT_TRUE(CallsOf(calls, "permit-tree").empty()) << ::testing::PrintToString(calls);
    EXPECT_TRUE(test::IsFolder(kExportFolder));
    EXPECT_EQ(test::FilesBelow(kExportFolder), before);
    EXPECT_EQ(test::OwnerOf(kExportFolder), test::CurrentUserSid());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExportFolderSecurity,
    ::testing::Values(FolderBefore{"Missing", [] {}, false},
                      // As an earlier version left it, with the reader's files.
                      FolderBefore{"OpenToOthers",
                                   [] {
                                       MakeOpenFolder(kExportFolder);
                                       WriteOpenFile(kExportFolder + L"\\written earlier.xls", "kept");
                                   },
                                   true},
                      FolderBefore{"TheReadersAlone",
                                   [] {
                                       EnsureExportFolder();
                                       test::WriteFile(kExportFolder + L"\\written earlier.xls", "kept");
                                   },
                                   false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SharedComputer, EveryFileTheExportMakesIsTheReadersAloneFromItsStart) {
    for (const bool edited : {false, true}) {
        SCOPED_TRACE(edited ? "over the reader's edit" : "into an empty folder");
        test::Remove(kExportFolder);
        test::ClearShellRequests();
        if (edited) {
            EnsureExportFolder();
            test::WriteFile(test::ExportPathOf(kSmall), "the reader's own edits");
        }
        std::vector<std::string> calls;
        {
            test::FileLayer layer(kExportFolder);
            OpenEmbeddedDocument(kSmall, WindowRef{});
            calls = layer.Calls();
        }
        const std::vector<std::string> created = CallsOf(calls, "create");
        ASSERT_FALSE(created.empty()) << ::testing::PrintToString(calls);
        for (const std::string& call : created) {
            EXPECT_TRUE(call.starts_with("create ~tv") && call.ends_with(Private(false))) << call;
        }
        for (const std::string& call : CallsOf(calls, "mkdir")) EXPECT_EQ(call, "mkdir . " + Private(true));
        EXPECT_EQ(test::ReadFile(test::ExportPathOf(kSmall)), FixtureBytes("small.bin"));
        EXPECT_EQ(test::ShellRequests(1, 10000).size(), 1u);
    }
}

// An earlier version wrote the document with the permissions the folder
// gave it, or a second name leads to it: whoever could change it may still
// hold it open for writing. It is replaced by a fresh file, the reader's
// alone from its creation, before the shell is asked to open it; it is not
// re-permitted, and nothing is kept. The next click finds the fresh one and
// asks for nothing.
struct Exposure {
    const char* name;
    void (*expose)(const std::wstring& path);
};

const std::wstring kSecondName = L"c:\\second name.docx";

class ExposedDocument : public SharedComputer, public ::testing::WithParamInterface<Exposure> {
protected:
    void TearDown() override {
        test::Remove(kSecondName);
        SharedComputer::TearDown();
    }
};

TEST_P(ExposedDocument, IsReplacedByAFreshFileBeforeTheShellHasIt) {
    EnsureExportFolder();
    test::WriteFile(test::ExportPathOf(kSmall), FixtureBytes("small.bin"));
    ASSERT_NO_FATAL_FAILURE(GetParam().expose(test::ExportPathOf(kSmall)));
    std::vector<std::string> first, second;
    {
        test::FileLayer layer(kExportFolder);
        OpenEmbeddedDocument(kSmall, WindowRef{});
        first = layer.Calls();
        OpenEmbeddedDocument(kSmall, WindowRef{});
        second = layer.Calls();
        second.erase(second.begin(), second.begin() + static_cast<std::ptrdiff_t>(first.size()));
    }
    const std::string file = TextFromWide(kSmallFile);
    const auto created = std::find_if(first.begin(), first.end(), [](const std::string& call) {
        return call.starts_with("create ~tv") && call.ends_with(Private(false));
    });
    const auto movedIn = std::find_if(first.begin(), first.end(), [&](const std::string& call) {
        return call.starts_with("move ~tv") && call.ends_with(" " + file + " ok");
    });
    const auto shown = std::find(first.begin(), first.end(), "shell " + file);
    ASSERT_NE(created, first.end()) << ::testing::PrintToString(first);
    ASSERT_NE(movedIn, first.end()) << ::testing::PrintToString(first);
    ASSERT_NE(shown, first.end()) << ::testing::PrintToString(first);
    EXPECT_TRUE(created < movedIn && movedIn < shown) << ::testing::PrintToString(first);
    EXPECT_TRUE(CallsOf(first, "permit").empty() && CallsOf(first, "permit-tree").empty())
        << ::testing::PrintToString(first);
    EXPECT_TRUE(CallsOf(second, "create").empty() && CallsOf(second, "move").empty()) << ::testing::PrintToString(second);
    EXPECT_EQ(test::FilesBelow(kExportFolder),
              (std::map<std::wstring, std::string>{{kSmallFile, FixtureBytes("small.bin")}}));
    EXPECT_EQ(test::ShellRequests(2, 10000).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExposedDocument,
                         ::testing::Values(Exposure{"OpenToEveryone", [](const std::wstring& path) { OpenToEveryone(path); }},
                                           Exposure{"WithASecondName",
                                                    [](const std::wstring& path) {
                                                        ASSERT_TRUE(CreateHardLinkW(kSecondName.c_str(), path.c_str(),
                                                                                    nullptr));
                                                    }}),
                         [](const auto& info) { return std::string(info.param.name); });

// A writer who had the exposed document open changes it while the click
// replaces it: its bytes are kept under the copy name, as a reader's edit is.
TEST_F(SharedComputer, AnExposedDocumentChangedMeanwhileIsKeptUnderItsCopyName) {
    EnsureExportFolder();
    ASSERT_NO_FATAL_FAILURE(WriteOpenFile(test::ExportPathOf(kSmall), FixtureBytes("small.bin")));
    {
        test::FileLayer layer(kExportFolder);
        layer.beforeFirstRename = [](const std::wstring& from, const std::wstring&) {
            test::WriteFile(from, "changed by a writer who had it open");
        };
        OpenEmbeddedDocument(kSmall, WindowRef{});
    }
    EXPECT_EQ(test::ReadFile(test::ExportPathOf(kSmall)), FixtureBytes("small.bin"));
    std::vector<std::string> kept;
    for (const auto& [name, bytes] : test::FilesBelow(kExportFolder)) {
        if (name.starts_with(test::KeptCopyStartOf(kSmall))) kept.push_back(bytes);
    }
    EXPECT_EQ(kept, std::vector<std::string>{"changed by a writer who had it open"});
    EXPECT_EQ(test::ShellRequests(1, 10000).size(), 1u);
}

// Another user made c:\Tervalen first and put files in it, one under the
// document's name, one named as a crashed run's temporary file: the start-up
// clean-up and the click write, rename, delete, re-permit and open nothing
// there; the document opens from the reader's Documents\Tervalen.
TEST_F(SharedComputer, NothingInAnotherUsersFolderIsTouchedAndTheDocumentOpensFromTheReadersDocuments) {
    test::Program ended(test::InSystemFolder(L"cmd.exe"), {}, {L"/c", L"exit"});
    ASSERT_NE(ended.WaitForExit(), static_cast<DWORD>(STILL_ACTIVE));
    ASSERT_TRUE(CreateDirectoryW(kExportFolder.c_str(), nullptr));
    test::WriteFile(test::ExportPathOf(kSmall), "another user's document");
    test::WriteFile(kExportFolder + L"\\~tv" + std::to_wstring(ended.Id()) + L"-1.tmp", "another user's file");
    ASSERT_NO_FATAL_FAILURE(GiveAway(kExportFolder));
    const auto before = test::FilesBelow(kExportFolder);

    std::vector<std::string> calls;
    {
        test::FileLayer layer(kExportFolder);
        RemoveStaleTemporaryFiles();
        OpenEmbeddedDocument(kSmall, WindowRef{});
        calls = layer.Calls();
    }
    ExpectOnlyLookedAt(calls);
    EXPECT_EQ(test::FilesBelow(kExportFolder), before);
    EXPECT_EQ(test::OwnerOf(kExportFolder), L"S-1-5-7");
    ExpectOpenedFromTheReadersDocuments();
    EXPECT_EQ(test::OwnerOf(OwnExportFolder()), test::CurrentUserSid());
}

// In the reader's own c:\Tervalen, a file under the document's name that
// another user owns is neither kept as the reader's edit nor opened: that
// document goes to the reader's Documents\Tervalen; the others stay where
// they are.
TEST_F(SharedComputer, AnotherUsersFileUnderTheDocumentsNameSendsOnlyThatDocumentToTheReadersDocuments) {
    EnsureExportFolder();
    test::WriteFile(test::ExportPathOf(kSmall), "another user's document");
    ASSERT_TRUE(test::GiveToAnotherUser(test::ExportPathOf(kSmall)));
    std::vector<std::string> calls;
    {
        test::FileLayer layer(kExportFolder);
        OpenEmbeddedDocument(kSmall, WindowRef{});
        calls = layer.Calls();
    }
    for (const std::string& call : CallsNaming(calls, kSmallFile)) {
        EXPECT_TRUE(call.starts_with("open ") || call.starts_with("close ")) << call;
    }
    EXPECT_TRUE(CallsOf(calls, "create").empty() && CallsOf(calls, "move").empty()) << ::testing::PrintToString(calls);
    EXPECT_EQ(test::ReadFile(test::ExportPathOf(kSmall)), "another user's document");
    EXPECT_EQ(test::List(kExportFolder), std::vector<std::wstring>{kSmallFile});
    ExpectOpenedFromTheReadersDocuments();

    OpenEmbeddedDocument(kLarge, WindowRef{});
    EXPECT_EQ(test::ReadFile(test::ExportPathOf(kLarge)), FixtureBytes("big.bin"));
    EXPECT_EQ(test::ShellRequests(2, 10000).size(), 2u);
}

// Another user's folder under the document's name goes the way of another
// user's file: that document opens from the reader's Documents\Tervalen.
TEST_F(SharedComputer, AnotherUsersFolderUnderTheDocumentsNameSendsThatDocumentToTheReadersDocuments) {
    EnsureExportFolder();
    ASSERT_TRUE(CreateDirectoryW(test::ExportPathOf(kSmall).c_str(), nullptr));
    ASSERT_TRUE(test::GiveToAnotherUser(test::ExportPathOf(kSmall)));
    OpenEmbeddedDocument(kSmall, WindowRef{});
    EXPECT_TRUE(test::IsFolder(test::ExportPathOf(kSmall)));
    EXPECT_EQ(test::OwnerOf(test::ExportPathOf(kSmall)), L"S-1-5-7");
    ExpectOpenedFromTheReadersDocuments();
}

// A click that writes into the reader's Documents\Tervalen while c:\Tervalen
// is in use removes the temporary files crashed runs left there first.
TEST_F(SharedComputer, ACrashedRunsTemporaryFileGoesFromTheReadersDocumentsWhenAClickWritesThere) {
    test::Program ended(test::InSystemFolder(L"cmd.exe"), {}, {L"/c", L"exit"});
    ASSERT_NE(ended.WaitForExit(), static_cast<DWORD>(STILL_ACTIVE));
    EnsureExportFolder();
    test::WriteFile(test::ExportPathOf(kSmall), "another user's document");
    ASSERT_TRUE(test::GiveToAnotherUser(test::ExportPathOf(kSmall)));
    ASSERT_TRUE(CreateDirectoryW(OwnExportFolder().c_str(), nullptr));
    const std::wstring stale = OwnExportFolder() + L"\\~tv" + std::to_wstring(ended.Id()) + L"-1.tmp";
    test::WriteFile(stale, "left by the reader's crashed run");
    OpenEmbeddedDocument(kSmall, WindowRef{});
    ExpectOpenedFromTheReadersDocuments();
    EXPECT_FALSE(test::Exists(stale));
}

// c:\Tervalen cannot be used: a file has its name, or, on a locked-down
// computer or read-only media, C:\ takes no new folder or the folder takes no
// new file (Unix permissions, which bind only an unprivileged user: those
// cases run as one). The click opens the document from the reader's
// Documents\Tervalen instead, where crashed runs' temporary files are gone by
// then; what is at c:\Tervalen stays.
struct UnusableFolder {
    const char* name;
    void (*arrange)();
    void (*restore)();
};

class FixedFolderUnusable : public SharedComputer, public ::testing::WithParamInterface<UnusableFolder> {
protected:
    void TearDown() override {
        GetParam().restore();
        SharedComputer::TearDown();
    }
};

TEST_P(FixedFolderUnusable, TheDocumentsGoToTheReadersDocuments) {
    test::Program ended(test::InSystemFolder(L"cmd.exe"), {}, {L"/c", L"exit"});
    ASSERT_NE(ended.WaitForExit(), static_cast<DWORD>(STILL_ACTIVE));
    ASSERT_TRUE(CreateDirectoryW(OwnExportFolder().c_str(), nullptr));
    const std::wstring stale = OwnExportFolder() + L"\\~tv" + std::to_wstring(ended.Id()) + L"-1.tmp";
    test::WriteFile(stale, "left by the reader's crashed run");
    ASSERT_NO_FATAL_FAILURE(GetParam().arrange());
    const bool folderThere = test::IsFolder(kExportFolder);
    const auto before = test::FilesBelow(kExportFolder);
    EnsureExportFolder();
    RemoveStaleTemporaryFiles();
    OpenEmbeddedDocument(kSmall, WindowRef{});
    EXPECT_FALSE(test::Exists(stale));
    ExpectOpenedFromTheReadersDocuments();
    EXPECT_EQ(test::IsFolder(kExportFolder), folderThere);
    EXPECT_EQ(test::FilesBelow(kExportFolder), before);
}

void Restore() {
    SetFileAttributesW(kExportFolder.c_str(), FILE_ATTRIBUTE_NORMAL);
    test::SetUnixMode(L"c:\\", L"755");
    if (test::IsFolder(kExportFolder)) test::SetUnixMode(kExportFolder, L"755");
}

INSTANTIATE_TEST_SUITE_P(Cases, FixedFolderUnusable,
                         ::testing::Values(UnusableFolder{"AFileHasItsName",
                                                          [] { test::WriteFile(kExportFolder, "not a folder"); },
                                                          Restore}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    LockedDown, FixedFolderUnusable,
    ::testing::Values(UnusableFolder{"TheDriveTakesNoNewFolder",
                                     [] { ASSERT_TRUE(test::SetUnixMode(L"c:\\", L"555")); }, Restore},
                      UnusableFolder{"TheFolderTakesNoNewFile",
                                     [] {
                                         EnsureExportFolder();
                                         test::WriteFile(kExportFolder + L"\\written earlier.xls", "kept");
                                         ASSERT_TRUE(test::SetUnixMode(kExportFolder, L"555"));
                                     },
                                     Restore}),
    [](const auto& info) { return std::string(info.param.name); });

// The start-up clean-up takes the reader's files named as a crashed run's
// temporary files, never another user's so named, in the reader's own folder.
TEST_F(SharedComputer, AnotherUsersFileNamedAsACrashedRunsTemporaryFileStays) {
    test::Program ended(test::InSystemFolder(L"cmd.exe"), {}, {L"/c", L"exit"});
    ASSERT_NE(ended.WaitForExit(), static_cast<DWORD>(STILL_ACTIVE));
    EnsureExportFolder();
    const std::wstring stale = kExportFolder + L"\\~tv" + std::to_wstring(ended.Id());
    test::WriteFile(stale + L"-1.tmp", "another user's file");
    ASSERT_TRUE(test::GiveToAnotherUser(stale + L"-1.tmp"));
    test::WriteFile(stale + L"-2.tmp", "left by the reader's crashed run");
    RemoveStaleTemporaryFiles();
    EXPECT_EQ(test::FilesBelow(kExportFolder),
              (std::map<std::wstring, std::string>{{L"~tv" + std::to_wstring(ended.Id()) + L"-1.tmp",
                                                    "another user's file"}}));
}

// c:\Tervalen is a junction or a symbolic link. Wine 8 cannot make one
// (FSCTL_SET_REPARSE_POINT fails), so the file layer makes the folder show as
// one, made by the user of the given SID and, where asked, that everyone may
// change (as one made in C:\ inherits from there). It is followed only where
// the reader, the system or the administrators made it and nobody else may
// change it, to a folder nobody else may change, which is never re-permitted
// through it.
struct Link {
    const char* name;
    bool anotherUsers;
    bool linkOpenToEveryone;
    bool folderOpenToEveryone;
    bool used;
};

class ExportThroughALink : public SharedComputer, public ::testing::WithParamInterface<Link> {};

TEST_P(ExportThroughALink, IsFollowedOnlyWhereNobodyElseMayChangeItOrWhereItLeads) {
    EnsureExportFolder();
    if (GetParam().folderOpenToEveryone) OpenToEveryone(kExportFolder);
    test::WriteFile(kExportFolder + L"\\planted by the link's maker.txt", "theirs");
    const auto before = test::FilesBelow(kExportFolder);
    std::vector<std::string> calls;
    {
        test::FileLayer layer(kExportFolder);
        layer.folderIsLinkOf = GetParam().anotherUsers ? L"S-1-5-7" : test::CurrentUserSid();
        layer.linkOpenToEveryone = GetParam().linkOpenToEveryone;
        OpenEmbeddedDocument(kSmall, WindowRef{});
        calls = layer.Calls();
    }
    if (!GetParam().used) {
        ExpectOnlyLookedAt(calls);
        EXPECT_EQ(test::FilesBelow(kExportFolder), before);
        ExpectOpenedFromTheReadersDocuments();
    } else {
        // Used by where it leads, which the system names in its own case.
        EXPECT_EQ(test::ReadFile(test::ExportPathOf(kSmall)), FixtureBytes("small.bin"));
        const auto requests = test::ShellRequests(1, 10000);
        ASSERT_EQ(requests.size(), 1u);
        std::wstring line = requests[0].commandLine, path = test::ExportPathOf(kSmall);
        CharLowerW(line.data());
        CharLowerW(path.data());
        EXPECT_NE(line.find(path), std::wstring::npos) << TextFromWide(requests[0].commandLine);
        EXPECT_FALSE(test::Exists(OwnExportFolder()));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ExportThroughALink,
                         ::testing::Values(Link{"MadeByAnotherUser", true, false, false, false},
                                           Link{"MadeByTheReader", false, false, false, true},
                                           Link{"MadeByTheReaderButOpenToEveryone", false, true, false, false},
                                           Link{"MadeByTheReaderToAFolderOpenToEveryone", false, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A junction as Windows makes one (mklink /J): the reparse data of a mount
// point leading to `target` (a tag, the data's length, then the offsets and
// lengths of the two names and the names). False where the file system
// cannot make one (Wine 8).
bool MakeJunction(const std::wstring& link, const std::wstring& target) {
    if (!CreateDirectoryW(link.c_str(), nullptr)) return false;
    std::wstring substitute = L"\\??\\";
    substitute += target;
    std::vector<WORD> names{0, static_cast<WORD>(substitute.size() * sizeof(wchar_t)),
                            static_cast<WORD>((substitute.size() + 1) * sizeof(wchar_t)),
                            static_cast<WORD>(target.size() * sizeof(wchar_t))};
    names.insert(names.end(), substitute.begin(), substitute.end());
    names.push_back(0);
    names.insert(names.end(), target.begin(), target.end());
    names.push_back(0);
    std::vector<BYTE> data(8 + names.size() * sizeof(WORD));
    const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
    const WORD length = static_cast<WORD>(names.size() * sizeof(WORD));
    std::memcpy(data.data(), &tag, 4);
    std::memcpy(data.data() + 4, &length, 2);
    std::memcpy(data.data() + 8, names.data(), length);
    HANDLE folder = CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    DWORD returned = 0;
    const bool made = folder != INVALID_HANDLE_VALUE &&
                      DeviceIoControl(folder, FSCTL_SET_REPARSE_POINT, data.data(), static_cast<DWORD>(data.size()),
                                      nullptr, 0, &returned, nullptr);
    if (folder != INVALID_HANDLE_VALUE) CloseHandle(folder);
    const DWORD attributes = GetFileAttributesW(link.c_str());
    if (made && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return true;
    RemoveDirectoryW(link.c_str());
    return false;
}

// Where this release's Wine can make a junction: one the reader made, which
// leads to a folder of another user, is not used either.
TEST_F(SharedComputer, AReadersJunctionToAnotherUsersFolderIsNotUsed) {
    const std::wstring target = L"c:\\Tervalen-elsewhere";
    test::Remove(target);
    ASSERT_TRUE(CreateDirectoryW(target.c_str(), nullptr));
    if (!MakeJunction(kExportFolder, target)) {
        test::Remove(target);
        GTEST_SKIP() << "this Wine cannot make a junction; ExportThroughALink.* makes one through the file layer";
    }
    test::WriteFile(target + L"\\planted.txt", "theirs");
    ASSERT_NO_FATAL_FAILURE(GiveAway(target));
    const auto before = test::FilesBelow(target);
    OpenEmbeddedDocument(kSmall, WindowRef{});
    EXPECT_EQ(test::FilesBelow(target), before);
    ExpectOpenedFromTheReadersDocuments();
    RemoveDirectoryW(kExportFolder.c_str());
    test::Remove(target);
}

// Neither c:\Tervalen nor the reader's Documents\Tervalen is the reader's:
// the click fails with the usual error, and nothing is written anywhere.
TEST_F(SharedComputer, WhenNeitherFolderIsTheReadersTheClickFailsAndWritesNothing) {
    for (const std::wstring& folder : {kExportFolder, OwnExportFolder()}) {
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
        test::WriteFile(folder + L"\\" + kSmallFile, "another user's document");
        ASSERT_NO_FATAL_FAILURE(GiveAway(folder));
    }
    const auto before = test::FilesBelow(kExportFolder), ownBefore = test::FilesBelow(OwnExportFolder());
    test::FileLayer layer(kExportFolder);
    EXPECT_EQ(MessageOf<EFCreateError>([] { OpenEmbeddedDocument(kSmall, WindowRef{}); }),
              "Cannot create file c:\\Tervalen\\Малый документ.docx");
    EXPECT_EQ(test::FilesBelow(kExportFolder), before);
    EXPECT_EQ(test::FilesBelow(OwnExportFolder()), ownBefore);
    EXPECT_TRUE(CallsOf(layer.Calls(), "shell").empty()) << ::testing::PrintToString(layer.Calls());
}

}  // namespace
