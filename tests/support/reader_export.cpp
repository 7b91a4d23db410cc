#include "reader_export.h"

#include "assets.h"
#include "exported_documents.h"
#include "input.h"
#include "program.h"
#include "shell_probe_log.h"
#include "test_files.h"
#include "text.h"

#include <gtest/gtest.h>

namespace test {

void ExportThroughButton(const std::wstring& program, const TDocumentEntry& entry) {
    ASSERT_TRUE(Exists(program)) << TextFromWide(program) << " is not there";
    Program started(program);
    HWND window = started.WaitForWindow(L"TForm1");
    ASSERT_TRUE(window) << TextFromWide(program) << " showed no window";
    EXPECT_EQ(TextOf(window), L"Tervalen");

    HWND button = ChildOf(window, L"Button", WideFromText(entry.Caption));
    ASSERT_TRUE(button) << "no button " << entry.Caption;
    ASSERT_TRUE(BringToFront(window));
    ASSERT_TRUE(ClickCentreOf(button));

    const std::wstring written = ExportPathOf(entry);
    const auto requests = ShellRequests(1, 10000);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].commandLine.find(written), std::wstring::npos) << TextFromWide(requests[0].commandLine);
    EXPECT_EQ(ReadFile(written), CommittedDocument(entry));

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(started.WaitForExit(), 0u);
}

}  // namespace test
