// The real program, started and closed from outside.
#include "assets.h"
#include "document_catalogue.h"
#include "exported_documents.h"
#include "input.h"
#include "program.h"
#include "shell_probe_log.h"
#include "test_files.h"
#include "text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using test::kExportFolder;

// Each test starts its own copy of the program from program_, the host path of the program under
// test, and reaches it only from outside: window messages, clicks, the export folder's files and
// the exit code.
class Startup : public test::EmptyExportFolder {
protected:
    const std::wstring program_ = test::HostPath(TERVALEN_EXE);
};

TEST_F(Startup, CreatesTheFolderShowsTheWindowAndEndsWithZeroWhenClosed) {
    test::Program tervalen(program_);
    HWND window = tervalen.WaitForWindow(L"TForm1");
    ASSERT_TRUE(window);
    EXPECT_EQ(test::TextOf(window), L"Tervalen");
    EXPECT_TRUE(test::IsFolder(kExportFolder));
    EXPECT_FALSE(tervalen.FindWindowOf(L"#32770"));

    // Written once the window shows, so after anything the start does to the folder; reading it
    // back after exit shows that closing leaves the folder's other files as they are.
    test::WriteFile(kExportFolder + L"\\written earlier.xls", "kept");
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(tervalen.WaitForExit(), 0u);
    EXPECT_EQ(test::ReadFile(kExportFolder + L"\\written earlier.xls"), "kept");
}

TEST_F(Startup, ClosingThroughTheSystemMenuEndsWithZero) {
    test::Program tervalen(program_);
    HWND window = tervalen.WaitForWindow(L"TForm1");
    ASSERT_TRUE(window);
    // SC_CLOSE is what the system menu's Close item sends, so this close takes a different path
    // from the plain WM_CLOSE of the test above.
    PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(tervalen.WaitForExit(), 0u);
}

// The second copy must show a window of its own, and the first must still have its window after
// the second has started.
TEST_F(Startup, TwoCopiesBothShowTheirWindows) {
    test::Program first(program_);
    ASSERT_TRUE(first.WaitForWindow(L"TForm1"));
    test::Program second(program_);
    HWND secondWindow = second.WaitForWindow(L"TForm1");
    ASSERT_TRUE(secondWindow);
    EXPECT_TRUE(first.FindWindowOf(L"TForm1"));

    PostMessageW(secondWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(second.WaitForExit(), 0u);
    PostMessageW(first.FindWindowOf(L"TForm1"), WM_CLOSE, 0, 0);
    EXPECT_EQ(first.WaitForExit(), 0u);
}

// c:\Tervalen cannot be made (a file has its name): the start makes the
// reader's Documents\Tervalen, says nothing, and a click opens the document
// from there.
TEST_F(Startup, WhenTheFolderCannotBeMadeTheDocumentsGoToTheReadersDocumentsAndNothingIsSaid) {
    // A file in the folder's place makes creating c:\Tervalen fail, which is what sends the
    // documents to the reader's own folder.
    test::WriteFile(kExportFolder, "a file in the folder's place");
    test::Program tervalen(program_);
    HWND window = tervalen.WaitForWindow(L"TForm1");
    ASSERT_TRUE(window);
    EXPECT_TRUE(test::IsFolder(test::OwnExportFolder())) << "made at the start";
    const TDocumentEntry& rent = CatalogueRow("Button38");
    HWND button = test::ChildOf(window, L"Button", WideFromText(rent.Caption));
    ASSERT_TRUE(button);
    // The click is real mouse input at the button's place on the screen, so another window
    // covering it would take the click instead.
    ASSERT_TRUE(test::BringToFront(window));
    ASSERT_TRUE(test::ClickCentreOf(button));
    const auto requests = test::ShellRequests(1, 10000);
    ASSERT_EQ(requests.size(), 1u);
    const std::wstring own = test::OwnExportFolder() + L"\\" + WideFromText(rent.FileName);
    // The shell request's command line must name the document in the reader's folder: if it names
    // only the file, this fails.
    EXPECT_NE(requests[0].commandLine.find(own), std::wstring::npos) << TextFromWide(requests[0].commandLine);
    EXPECT_FALSE(tervalen.FindWindowOf(L"#32770")) << "a report at the start or the click";
    EXPECT_EQ(test::ReadFile(kExportFolder), "a file in the folder's place");
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(tervalen.WaitForExit(), 0u);
}

// Temporary files that runs which ended left in the folder are gone by the
// time the window shows; those of a running copy, and all else, stay.
TEST_F(Startup, RemovesOnlyTheTemporaryFilesOfEndedRuns) {
    // The result is not checked: the folder only has to exist, and one already there does as well.
    CreateDirectoryW(kExportFolder.c_str(), nullptr);
    // Its id is not given to another process while this handle is open.
    test::Program ended(test::InSystemFolder(L"cmd.exe"), {}, {L"/c", L"exit"});
    // Once cmd has exited, endedId is the id of a run that has ended, the case whose temporary
    // files the start removes.
    ASSERT_NE(ended.WaitForExit(), static_cast<DWORD>(STILL_ACTIVE));
    const std::wstring endedId = std::to_wstring(ended.Id());
    const std::wstring runningId = std::to_wstring(GetCurrentProcessId());
    // Kept: a temporary name carrying this test's own live process id, one of the ended id ending
    // in .tmp.xls, the document itself, and a .tmp without the ~tv start. With an ended id of
    // 4242, ~tv4242-1.tmp and ~tv4242-2.tmp must go while ~tv4242-1.tmp.xls stays.
    const std::vector<std::wstring> kept{L"~tv" + runningId + L"-1.tmp", L"~tv" + endedId + L"-1.tmp.xls",
                                         L"Таблица по Аренде.xls", L"notes.tmp"};
    for (const std::wstring& name : kept) test::WriteFile(kExportFolder + L"\\" + name, "kept");
    // Two counts for the one ended run, so each file of that run must go, not just the first.
    for (const wchar_t* count : {L"-1", L"-2"}) {
        test::WriteFile(kExportFolder + L"\\~tv" + endedId + count + L".tmp", "left");
    }

    test::Program tervalen(program_);
    HWND window = tervalen.WaitForWindow(L"TForm1");
    ASSERT_TRUE(window);
    std::vector<std::wstring> names = test::List(kExportFolder);
    // Both lists are sorted, so the order in which the folder is listed does not matter.
    std::sort(names.begin(), names.end());
    std::vector<std::wstring> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(tervalen.WaitForExit(), 0u);
}

// A build whose main window fails while it is constructed (TERVALEN_FAILING_EXE,
// named "TERVALEN.TEST.EXE": the title rule makes it "Tervalen").
struct FailedStartCase {
    const char* name;
    const wchar_t* failure;
    const wchar_t* shown;
};

class FailedStart : public ::testing::TestWithParam<FailedStartCase> {};

TEST_P(FailedStart, ShowsTheReportWithoutAWindowAndEndsWithZero) {
    test::Program failing(test::HostPath(TERVALEN_FAILING_EXE),
                          {std::wstring(L"TERVALEN_TEST_FAILURE=") + GetParam().failure});
    HWND box = failing.WaitForWindow(L"#32770");
    ASSERT_TRUE(box);
    EXPECT_EQ(test::TextOf(box), L"Tervalen");
    EXPECT_EQ(test::MessageBoxText(box), GetParam().shown);
    // The report offers only OK: there is no Cancel for the reader to choose.
    EXPECT_TRUE(GetDlgItem(box, IDOK));
    EXPECT_FALSE(GetDlgItem(box, IDCANCEL));
    EXPECT_FALSE(failing.FindWindowOf(L"TForm1"));

    test::PressOk(box);
    // The run ends with zero even though its window was never built.
    EXPECT_EQ(failing.WaitForExit(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, FailedStart,
    ::testing::Values(FailedStartCase{"Exception", L"exception", L"The main window could not be built: Нет ресурса."},
                      FailedStartCase{"OtherErrorObject", L"other", L""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
