// The program as a reader starts it from the publisher's disc image, unpacked
// by the dist_artefacts test: each build shows its window and a click exports
// its document and hands it to the shell.
#include "document_catalogue.h"
#include "input.h"
#include "program.h"
#include "shell_probe_log.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::wstring kFolder = L"c:\\Tervalen";

class FromTheDisc : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        test::Remove(kFolder);
        test::ClearShellRequests();
    }
    void TearDown() override { test::Remove(kFolder); }
};

TEST_P(FromTheDisc, ShowsItsWindowAndAClickExportsTheDocument) {
    const std::string program = std::string(TERVALEN_DISC_DIR) + "/" + GetParam() + "/Tervalen.exe";
    ASSERT_TRUE(test::Exists(test::HostPath(program))) << program << " is not on the unpacked disc";
    test::Program tervalen(test::HostPath(program));
    HWND window = tervalen.WaitForWindow(L"TForm1");
    ASSERT_TRUE(window);
    EXPECT_EQ(test::TextOf(window), L"Tervalen");

    const TDocumentEntry& rent = CatalogueRow("Button38");
    HWND button = nullptr;
    for (HWND child : test::DescendantsOf(window)) {
        if (test::ClassOf(child) == L"Button" && test::TextOf(child) == test::Widen(std::string(rent.Caption))) {
            button = child;
        }
    }
    ASSERT_TRUE(button);
    ASSERT_TRUE(test::BringToFront(window));
    ASSERT_TRUE(test::ClickCentreOf(button));

    const std::wstring written = kFolder + L"\\" + test::Widen(std::string(rent.FileName));
    const auto requests = test::ShellRequests(1, 10000);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].commandLine.find(written), std::wstring::npos) << test::Narrow(requests[0].commandLine);
    EXPECT_EQ(test::ReadFile(written), test::ReadFile(test::HostPath(TERVALEN_DOCUMENTS_DIR "/doc8.xls")));

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(tervalen.WaitForExit(), 0u);
}

// The 32-bit build is the one the disc's autorun starts.
INSTANTIATE_TEST_SUITE_P(Disc, FromTheDisc, ::testing::Values("x86", "x64"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
