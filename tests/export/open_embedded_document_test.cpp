// The export and its failures, against the real file system and shell of the
// test prefix. The test executable embeds its own documents (test_resources.rc).
#include "export_folder.h"
#include "export_test_documents.h"
#include "exported_documents.h"
#include "file_layer.h"
#include "held_file.h"
#include "open_embedded_document.h"
#include "program.h"
#include "shell_probe_log.h"
#include "test_files.h"
#include "text.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <functional>
#include <map>
#include <stdexcept>

namespace {

using test::ExportPathOf;
using test::kExportFolder;

// The folder holds exactly these names: nothing half-done, no temporary file.
void ExpectFolderHolds(std::vector<std::wstring> expected) {
    std::vector<std::wstring> names = test::List(kExportFolder);
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

SYSTEMTIME LocalNow() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return now;
}

// The name a reader's copy of `entry` gets when kept at `time`: the
// `number`th copy of that minute.
std::wstring CopyName(const TDocumentEntry& entry, const SYSTEMTIME& time, int number = 1) {
    const std::wstring file = WideFromText(entry.FileName);
    const std::size_t dot = file.rfind(L'.');
    wchar_t stamp[32];
    std::swprintf(stamp, 32, L"%04u-%02u-%02u %02u-%02u", time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute);
    const std::wstring count = number > 1 ? L" (" + std::to_wstring(number) + L")" : L"";
    return file.substr(0, dot) + L" (копия от " + stamp + L")" + count + file.substr(dot);
}

// The folder's names other than the document's own file, sorted.
std::vector<std::wstring> CopiesOf(const TDocumentEntry& entry) {
    std::vector<std::wstring> names = test::List(kExportFolder);
    std::erase(names, WideFromText(entry.FileName));
    std::sort(names.begin(), names.end());
    return names;
}

// Whether `name` is the `number`th copy of a minute from `before` to `after`
// (the minute may turn while the export runs).
bool IsCopyName(const std::wstring& name, const TDocumentEntry& entry, const SYSTEMTIME& before,
                const SYSTEMTIME& after, int number = 1) {
    return name == CopyName(entry, before, number) || name == CopyName(entry, after, number);
}

FILETIME LastWriteOf(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

DWORD AttributesOf(const std::wstring& path) { return GetFileAttributesW(path.c_str()); }

// Whether the export asked the shell to open a file in the folder: the file
// layer sees the request as it is made, so a check that none was made needs
// no wait.
bool AskedTheShell(const test::FileLayer& layer) {
    const std::vector<std::string> calls = layer.Calls();
    return std::any_of(calls.begin(), calls.end(), [](const std::string& call) { return call.starts_with("shell "); });
}

class Export : public test::EmptyExportFolder {};

TEST(ExportPath, JoinsFolderAndFileNameAsPlainText) {
    const TDocumentEntry rent{"Button38", "Таблица по Аренде", "DOC8", "Таблица по Аренде.xls"};
    EXPECT_EQ(ExportPath(rent), "c:\\Tervalen\\Таблица по Аренде.xls");
}

TEST_F(Export, WritesTheEmbeddedBytesExactlyAndAsksTheShellToOpenThem) {
    OpenEmbeddedDocument(kLarge, WindowRef{});

    const std::string expected = FixtureBytes("big.bin");
    ASSERT_GT(expected.size(), 1'400'000u);
    const auto written = test::ReadFile(ExportPathOf(kLarge));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->size(), expected.size());
    EXPECT_TRUE(*written == expected);
    ExpectFolderHolds({WideFromText(kLarge.FileName)});

    const auto requests = test::ShellRequests(1, 10000);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].showCommand, SW_RESTORE);
    EXPECT_NE(requests[0].commandLine.find(ExportPathOf(kLarge)), std::wstring::npos)
        << TextFromWide(requests[0].commandLine);
}

TEST_F(Export, ZeroByteDocumentGivesAnEmptyFileThatIsOpened) {
    OpenEmbeddedDocument(kEmpty, WindowRef{});
    EXPECT_EQ(test::ReadFile(ExportPathOf(kEmpty)), std::string());
    EXPECT_EQ(test::ShellRequests(1, 10000).size(), 1u);
}

// The reader's version of the file: other bytes, of another length or of the same.
struct Edit {
    const char* name;
    std::function<std::string(const std::string& document)> edited;
};

class ExportOverAnEdit : public Export, public ::testing::WithParamInterface<Edit> {};

TEST_P(ExportOverAnEdit, KeepsTheReadersFileUnderADatedNameAndOpensTheFreshOne) {
    const std::string document = FixtureBytes("small.bin");
    const std::string edited = GetParam().edited(document);
    EnsureExportFolder();
    test::WriteFile(ExportPathOf(kSmall), edited);

    const SYSTEMTIME before = LocalNow();
    OpenEmbeddedDocument(kSmall, WindowRef{});
    const SYSTEMTIME after = LocalNow();

    EXPECT_EQ(test::ReadFile(ExportPathOf(kSmall)), document);
    const std::vector<std::wstring> copies = CopiesOf(kSmall);
    ASSERT_EQ(copies.size(), 1u) << "the document, its one kept copy and nothing else";
    EXPECT_TRUE(IsCopyName(copies[0], kSmall, before, after)) << TextFromWide(copies[0]);
    EXPECT_EQ(test::ReadFile(kExportFolder + L"\\" + copies[0]), edited);
    const auto requests = test::ShellRequests(1, 10000);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].commandLine.find(ExportPathOf(kSmall)), std::wstring::npos)
        << TextFromWide(requests[0].commandLine);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, ExportOverAnEdit,
    ::testing::Values(Edit{"OfAnotherLength", [](const std::string&) { return std::string("the reader's own edits"); }},
                      Edit{"OfTheSameLength",
                           [](const std::string& document) {
                               std::string edited = document;
                               edited[edited.size() / 2] ^= 0x20;
                               return edited;
                           }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Export, AnUnchangedFileIsOpenedAsItIsWithoutBeingWritten) {
    EnsureExportFolder();
    test::WriteFile(ExportPathOf(kLarge), FixtureBytes("big.bin"));
    // An old date, so that any rewrite would show in it.
    const FILETIME old{0x12345600, 0x01D00000};
    HANDLE file =
        CreateFileW(ExportPathOf(kLarge).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &old));
    CloseHandle(file);

    OpenEmbeddedDocument(kLarge, WindowRef{});

    const FILETIME after = LastWriteOf(ExportPathOf(kLarge));
    EXPECT_EQ(CompareFileTime(&old, &after), 0) << "the file's date is unchanged";
    EXPECT_TRUE(test::ReadFile(ExportPathOf(kLarge)) == FixtureBytes("big.bin"));
    ExpectFolderHolds({WideFromText(kLarge.FileName)});
    EXPECT_EQ(test::ShellRequests(1, 10000).size(), 1u);
}

// An office program that shows the document keeps it open, letting others
// read it: the unchanged document is opened again without a word.
TEST_F(Export, AnUnchangedFileOpenElsewhereForReadingIsOpenedAgain) {
    EnsureExportFolder();
    test::WriteFile(ExportPathOf(kSmall), FixtureBytes("small.bin"));
    HANDLE office = CreateFileW(ExportPathOf(kSmall).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(office, INVALID_HANDLE_VALUE);

    OpenEmbeddedDocument(kSmall, WindowRef{});
    EXPECT_EQ(test::ShellRequests(1, 10000).size(), 1u);
    CloseHandle(office);
    EXPECT_EQ(test::ReadFile(ExportPathOf(kSmall)), FixtureBytes("small.bin"));
    ExpectFolderHolds({WideFromText(kSmall.FileName)});
}

// Read-only files: run also as an unprivileged user, where the attribute is
// a real file permission (see tests/CMakeLists.txt).
TEST_F(Export, AnUnchangedReadOnlyFileIsOpenedAsItIs) {
    EnsureExportFolder();
    test::WriteFile(ExportPathOf(kSmall), FixtureBytes("small.bin"));
    ASSERT_TRUE(SetFileAttributesW(ExportPathOf(kSmall).c_str(), FILE_ATTRIBUTE_READONLY));

    OpenEmbeddedDocument(kSmall, WindowRef{});

    EXPECT_TRUE(AttributesOf(ExportPathOf(kSmall)) & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(test::ReadFile(ExportPathOf(kSmall)), FixtureBytes("small.bin"));
    ExpectFolderHolds({WideFromText(kSmall.FileName)});
    EXPECT_EQ(test::ShellRequests(1, 10000).size(), 1u);
}

TEST_F(Export, AnEditedReadOnlyFileIsKeptWithItsAttribute) {
    EnsureExportFolder();
    test::WriteFile(ExportPathOf(kSmall), "the reader's protected edits");
    ASSERT_TRUE(SetFileAttributesW(ExportPathOf(kSmall).c_str(), FILE_ATTRIBUTE_READONLY));

    const SYSTEMTIME before = LocalNow();
    OpenEmbeddedDocument(kSmall, WindowRef{});
    const SYSTEMTIME after = LocalNow();

    EXPECT_EQ(test::ReadFile(ExportPathOf(kSmall)), FixtureBytes("small.bin"));
    EXPECT_FALSE(AttributesOf(ExportPathOf(kSmall)) & FILE_ATTRIBUTE_READONLY) << "the fresh document can be edited";
    const std::vector<std::wstring> copies = CopiesOf(kSmall);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(IsCopyName(copies[0], kSmall, before, after)) << TextFromWide(copies[0]);
    EXPECT_EQ(test::ReadFile(kExportFolder + L"\\" + copies[0]), "the reader's protected edits");
    EXPECT_TRUE(AttributesOf(kExportFolder + L"\\" + copies[0]) & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(test::ShellRequests(1, 10000).size(), 1u);
}

TEST_F(Export, TwoEditsInARowLeaveTwoCopies) {
    EnsureExportFolder();
    test::WriteFile(ExportPathOf(kSmall), "first edits");
    const SYSTEMTIME firstBefore = LocalNow();
    OpenEmbeddedDocument(kSmall, WindowRef{});
    const SYSTEMTIME firstAfter = LocalNow();
    test::WriteFile(ExportPathOf(kSmall), "second, longer edits");
    const SYSTEMTIME secondBefore = LocalNow();
    OpenEmbeddedDocument(kSmall, WindowRef{});
    const SYSTEMTIME secondAfter = LocalNow();

    EXPECT_EQ(test::ReadFile(ExportPathOf(kSmall)), FixtureBytes("small.bin"));
    const std::vector<std::wstring> copies = CopiesOf(kSmall);
    ASSERT_EQ(copies.size(), 2u);
    const std::wstring first =
        test::ReadFile(kExportFolder + L"\\" + copies[0]) == "first edits" ? copies[0] : copies[1];
    const std::wstring second = first == copies[0] ? copies[1] : copies[0];
    EXPECT_EQ(test::ReadFile(kExportFolder + L"\\" + first), "first edits");
    EXPECT_EQ(test::ReadFile(kExportFolder + L"\\" + second), "second, longer edits");
    EXPECT_TRUE(IsCopyName(first, kSmall, firstBefore, firstAfter)) << TextFromWide(first);
    // Within one minute the second copy is "(2)"; a minute later, a first again.
    EXPECT_TRUE(IsCopyName(second, kSmall, secondBefore, secondAfter, 2) ||
                IsCopyName(second, kSmall, secondBefore, secondAfter, 1))
        << TextFromWide(second);
    EXPECT_EQ(test::ShellRequests(2, 10000).size(), 2u);
}

TEST_F(Export, RecreatesTheFolderWhenItWasDeletedMeanwhile) {
    EnsureExportFolder();
    ASSERT_TRUE(test::IsFolder(kExportFolder));
    test::Remove(kExportFolder);
    OpenEmbeddedDocument(kSmall, WindowRef{});
    EXPECT_EQ(test::ReadFile(ExportPathOf(kSmall)), FixtureBytes("small.bin"));
    EXPECT_EQ(test::ShellRequests(1, 10000).size(), 1u);
}

TEST_F(Export, WithoutARegisteredApplicationTheFileIsWrittenAndNothingIsSaid) {
    OpenEmbeddedDocument(kUnregistered, WindowRef{});
    EXPECT_EQ(test::ReadFile(ExportPathOf(kUnregistered)), FixtureBytes("small.bin"));
    // A document that has an application, opened after it, is the first one
    // the probe logs.
    OpenEmbeddedDocument(kSmall, WindowRef{});
    const auto requests = test::ShellRequests(1, 10000);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].commandLine.find(ExportPathOf(kSmall)), std::wstring::npos)
        << TextFromWide(requests[0].commandLine);
}

TEST_F(Export, MissingResourceTouchesNoFileButLeavesTheFolder) {
    test::FileLayer layer(kExportFolder);
    EXPECT_EQ(MessageOf<EResNotFound>([] { OpenEmbeddedDocument(kMissing, WindowRef{}); }),
              "Resource DOC5 not found");
    EXPECT_TRUE(test::IsFolder(kExportFolder));
    ExpectFolderHolds({});
    EXPECT_FALSE(AskedTheShell(layer));
}

// Each way the file cannot be created: "Cannot create file" with the whole
// export path, whatever was there stays as it was, the shell is not asked.
struct CreateFailure {
    const char* name;
    std::function<void()> arrange;
    std::function<void()> check;
};

class ExportCannotCreate : public Export, public ::testing::WithParamInterface<CreateFailure> {};

TEST_P(ExportCannotCreate, ReportsTheExportPathAndChangesNothing) {
    GetParam().arrange();
    test::FileLayer layer(kExportFolder);
    EXPECT_EQ(MessageOf<EFCreateError>([] { OpenEmbeddedDocument(kSmall, WindowRef{}); }),
              "Cannot create file c:\\Tervalen\\Малый документ.docx");
    GetParam().check();
    EXPECT_FALSE(AskedTheShell(layer));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExportCannotCreate,
    ::testing::Values(
        CreateFailure{"FolderHasTheFilesName",
                      [] {
                          EnsureExportFolder();
                          CreateDirectoryW(ExportPathOf(kSmall).c_str(), nullptr);
                      },
                      [] {
                          EXPECT_TRUE(test::IsFolder(ExportPathOf(kSmall)));
                          ExpectFolderHolds({WideFromText(kSmall.FileName)});
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

// Another program (the one an earlier export started) holds the file open.
TEST_F(Export, FileHeldOpenByAnotherProgramIsNeitherRewrittenNorOpened) {
    EnsureExportFolder();
    test::WriteFile(ExportPathOf(kSmall), "open in another program");

    {
        test::HeldFile held(ExportPathOf(kSmall));
        ASSERT_TRUE(held.Held());
        test::FileLayer layer(kExportFolder);
        EXPECT_EQ(MessageOf<EFCreateError>([] { OpenEmbeddedDocument(kSmall, WindowRef{}); }),
                  "Cannot create file c:\\Tervalen\\Малый документ.docx");
        EXPECT_FALSE(AskedTheShell(layer));
    }

    EXPECT_EQ(test::ReadFile(ExportPathOf(kSmall)), "open in another program");
    ExpectFolderHolds({WideFromText(kSmall.FileName)});

    // Once the other program has let go, the same export goes through and
    // keeps what it had open.
    OpenEmbeddedDocument(kSmall, WindowRef{});
    EXPECT_EQ(test::ReadFile(ExportPathOf(kSmall)), FixtureBytes("small.bin"));
    const std::vector<std::wstring> copies = CopiesOf(kSmall);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(test::ReadFile(kExportFolder + L"\\" + copies[0]), "open in another program");
    EXPECT_EQ(test::ShellRequests(1, 10000).size(), 1u);
}

// What runs that ended without cleaning up left behind goes at start-up; the
// temporary files of running copies of the program, and everything else, stay.
TEST_F(Export, StaleTemporaryFilesOfEndedProcessesAreRemoved) {
    EnsureExportFolder();
    // A process that has ended (its id is not reused while its handle is open),
    // and one that still runs.
    test::Program ended(test::InSystemFolder(L"cmd.exe"), {}, {L"/c", L"exit"});
    ASSERT_NE(ended.WaitForExit(), static_cast<DWORD>(STILL_ACTIVE));
    const std::wstring held = kExportFolder + L"\\held by a running program.txt";
    test::WriteFile(held, "held");
    test::HeldFile running(held);
    ASSERT_TRUE(running.Held());

    const std::wstring endedId = std::to_wstring(ended.Id());
    const std::wstring runningId = std::to_wstring(running.ProcessId());
    const std::wstring ownId = std::to_wstring(GetCurrentProcessId());
    const std::vector<std::wstring> stale{L"~tv" + endedId + L"-1.tmp", L"~tv" + endedId + L"-12.tmp",
                                          L"~tv" + ownId + L"-3.tmp"};
    const std::vector<std::wstring> kept{L"~tv" + runningId + L"-1.tmp", L"~tv" + endedId + L"-1.tmp.xls",
                                         L"~tv" + endedId + L".tmp",     L"x~tv" + endedId + L"-1.tmp",
                                         L"~tv" + endedId + L"-x.tmp",   L"Таблица по Аренде.xls",
                                         L"held by a running program.txt"};
    for (const std::wstring& name : stale) test::WriteFile(kExportFolder + L"\\" + name, "left behind");
    for (const std::wstring& name : kept) {
        if (name != L"held by a running program.txt") test::WriteFile(kExportFolder + L"\\" + name, "someone's");
    }
    const std::wstring folderLookalike = kExportFolder + L"\\~tv" + endedId + L"-2.tmp";
    CreateDirectoryW(folderLookalike.c_str(), nullptr);

    RemoveStaleTemporaryFiles();

    std::vector<std::wstring> expected = kept;
    expected.push_back(L"~tv" + endedId + L"-2.tmp");
    ExpectFolderHolds(expected);
}

// The export's file calls, seen and failed through a layer under them.
class ExportOnAFailingDisk : public Export {
protected:
    const std::string edit_ = "the reader's own edits";
    const std::wstring file_ = WideFromText(kSmall.FileName);

    // The folder holding the reader's edit under the document's name, or nothing.
    void Arrange(bool edited) {
        EnsureExportFolder();
        if (edited) test::WriteFile(ExportPathOf(kSmall), edit_);
    }
    // The names of the folder's files with their bytes.
    static std::map<std::wstring, std::string> Folder() { return test::FilesBelow(kExportFolder); }
};

// Flushed before it takes the document's name: after a power cut the name
// holds the whole document, never an empty or partial file.
TEST_F(ExportOnAFailingDisk, TheDocumentIsOnTheDiskBeforeItTakesItsName) {
    for (const bool edited : {false, true}) {
        SCOPED_TRACE(edited ? "over an edit" : "into an empty folder");
        test::Remove(kExportFolder);
        test::ClearShellRequests();
        Arrange(edited);
        test::FileLayer layer(kExportFolder);
        OpenEmbeddedDocument(kSmall, WindowRef{});
        EXPECT_EQ(test::ShellRequests(1, 10000).size(), 1u);
        const std::vector<std::string> calls = layer.Calls();
        const auto moved = std::find_if(calls.begin(), calls.end(), [&](const std::string& call) {
            return call.starts_with("move ~tv") && call.ends_with(" " + TextFromWide(file_) + " ok");
        });
        ASSERT_NE(moved, calls.end()) << ::testing::PrintToString(calls);
        const std::string temporary = moved->substr(5, moved->find(' ', 5) - 5);
        const auto flushed = std::find(calls.begin(), moved, "flush " + temporary);
        const auto closed = std::find(calls.begin(), moved, "close " + temporary);
        EXPECT_TRUE(flushed < closed && closed < moved) << ::testing::PrintToString(calls);
    }
}

// A network file system or a full quota may refuse what was written only
// when the file is flushed or closed: that is a failed write.
TEST_F(ExportOnAFailingDisk, AWriteThatFailsAtItsEndChangesNothing) {
    for (const bool closing : {false, true}) {
        for (const bool edited : {false, true}) {
            SCOPED_TRACE(std::string(closing ? "closing" : "flushing") + (edited ? ", over an edit" : ""));
            test::Remove(kExportFolder);
            test::ClearShellRequests();
            Arrange(edited);
            const auto before = Folder();
            test::FileLayer layer(kExportFolder);
            (closing ? layer.failClose : layer.failFlush) = true;
            EXPECT_EQ(MessageOf<EWriteError>([] { OpenEmbeddedDocument(kSmall, WindowRef{}); }),
                      "Stream write error");
            EXPECT_EQ(Folder(), before) << "every file as it was, no temporary file";
            EXPECT_FALSE(AskedTheShell(layer));
        }
    }
}

// The fresh document cannot take its name after the reader's file was kept:
// the reader's file goes back, tried again while the budget lasts (a network
// file system fails a rename now and then); when it cannot, it stays under
// its copy name.
TEST_F(ExportOnAFailingDisk, TheReadersFileGoesBackOrStaysUnderItsCopyName) {
    for (const int failedRenamesBack : {2, 1000}) {
        const bool goesBack = failedRenamesBack == 2;
        SCOPED_TRACE(goesBack ? "the way back fails twice" : "the way back fails for good");
        test::Remove(kExportFolder);
        Arrange(true);
        test::FileLayer layer(kExportFolder);
        layer.failMoveIn = true;
        layer.failRenamesBack = failedRenamesBack;
        EXPECT_EQ(MessageOf<EFCreateError>([] { OpenEmbeddedDocument(kSmall, WindowRef{}); }),
                  "Cannot create file c:\\Tervalen\\Малый документ.docx");
        const auto after = Folder();
        ASSERT_EQ(after.size(), 1u) << ::testing::PrintToString(layer.Calls());
        EXPECT_EQ(after.begin()->second, edit_);
        if (goesBack) {
            EXPECT_EQ(after.begin()->first, file_);
        } else {
            EXPECT_TRUE(after.begin()->first.starts_with(L"Малый документ (копия от "))
                << TextFromWide(after.begin()->first);
        }
        EXPECT_FALSE(AskedTheShell(layer));
    }
}

// Another program changes the folder between the export's look and its first
// step; the export looks again and goes on from what it finds. Each case
// gives the folder before the click and what the other program does.
struct Meanwhile {
    const char* name;
    bool edited;  // the reader's edit under the document's name, or nothing
    void (*act)(const std::wstring& documentPath);
    // The folder afterwards, besides the document under its own name.
    std::map<std::wstring, std::string> others;
};

const std::wstring kOtherCopy = L"Малый документ (копия другой программы).docx";

void MoveTo(const std::wstring& from, const std::wstring& name) {
    ASSERT_TRUE(MoveFileExW(from.c_str(), (kExportFolder + L"\\" + name).c_str(), 0));
}

class ExportWhileAnotherProgramActs : public ExportOnAFailingDisk, public ::testing::WithParamInterface<Meanwhile> {};

TEST_P(ExportWhileAnotherProgramActs, TheClickLooksAgainAndEndsWithTheDocumentInPlace) {
    Arrange(GetParam().edited);
    test::FileLayer layer(kExportFolder);
    layer.beforeFirstRename = [](const std::wstring&, const std::wstring&) { GetParam().act(ExportPathOf(kSmall)); };
    OpenEmbeddedDocument(kSmall, WindowRef{});

    auto expected = GetParam().others;
    expected[file_] = FixtureBytes("small.bin");
    const auto after = Folder();
    // The export's own kept copy has a dated name; the other program's, its own.
    std::map<std::wstring, std::string> named;
    for (const auto& [name, bytes] : after) {
        const bool ours = name != file_ && name != kOtherCopy;
        named[ours ? L"the export's copy" : name] = bytes;
        if (ours) {
            EXPECT_TRUE(name.starts_with(L"Малый документ (копия от ")) << TextFromWide(name);
        }
    }
    EXPECT_EQ(named, expected) << ::testing::PrintToString(layer.Calls());
    EXPECT_EQ(test::ShellRequests(1, 10000).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExportWhileAnotherProgramActs,
    ::testing::Values(
        // A second copy of the program moved the document in first.
        Meanwhile{"TheDocumentTookTheName", false,
                  [](const std::wstring& path) { test::WriteFile(path, FixtureBytes("small.bin")); }, {}},
        // The office application saved a document of that name meanwhile.
        Meanwhile{"OtherBytesTookTheName", false,
                  [](const std::wstring& path) { test::WriteFile(path, "an office save"); },
                  {{L"the export's copy", "an office save"}}},
        // A second copy of the program kept the reader's edit first.
        Meanwhile{"TheEditWasKeptByAnother", true, [](const std::wstring& path) { MoveTo(path, kOtherCopy); },
                  {{kOtherCopy, "the reader's own edits"}}},
        // ... and moved its fresh document in: it is not kept as an edit.
        Meanwhile{"TheEditWasReplacedByAnother", true,
                  [](const std::wstring& path) {
                      MoveTo(path, kOtherCopy);
                      test::WriteFile(path, FixtureBytes("small.bin"));
                  },
                  {{kOtherCopy, "the reader's own edits"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Run with the file size limited (see tests/CMakeLists.txt): the large write
// cannot complete.
TEST_F(Export, FailedWriteKeepsThePreviousCopyAndLeavesNoTemporaryFile) {
    EnsureExportFolder();
    test::WriteFile(ExportPathOf(kLarge), "previous copy");

    test::FileLayer layer(kExportFolder);
    EXPECT_EQ(MessageOf<EWriteError>([] { OpenEmbeddedDocument(kLarge, WindowRef{}); }), "Stream write error");
    EXPECT_EQ(test::ReadFile(ExportPathOf(kLarge)), "previous copy");
    ExpectFolderHolds({WideFromText(kLarge.FileName)});
    EXPECT_FALSE(AskedTheShell(layer));
}

}  // namespace

namespace {

// The test helpers' deletions stay inside the test's own Wine prefix.
TEST(TestFiles, RemoveRefusesEverythingOutsideThePrefix) {
    const std::wstring outside = test::HostPath(TEST_DATA_DIR "/remove-guard");
    CreateDirectoryW(outside.c_str(), nullptr);
    test::WriteFile(outside + L"\\kept.txt", "kept");
    for (const std::wstring& path : {outside, outside + L"\\kept.txt", std::wstring(L"c:\\")}) {
        EXPECT_THROW(test::Remove(path), std::runtime_error) << TextFromWide(path);
    }
    EXPECT_EQ(test::ReadFile(outside + L"\\kept.txt"), "kept");
    DeleteFileW((outside + L"\\kept.txt").c_str());
    RemoveDirectoryW(outside.c_str());

    const std::wstring inside = L"c:\\remove-guard";
    CreateDirectoryW(inside.c_str(), nullptr);
    test::WriteFile(inside + L"\\gone.txt", "gone");
    test::Remove(inside);
    EXPECT_FALSE(test::Exists(inside));
}

// Each run states the system code page it means to test under, so that a
// run under the wrong one cannot pass unnoticed.
TEST(Environment, RunsUnderTheExpectedSystemCodePage) {
    const char* expected = std::getenv("TERVALEN_TEST_CODE_PAGE");
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(GetACP(), static_cast<UINT>(std::atoi(expected)));
}

}  // namespace
