// The program as a reader starts it from the publisher's disc image, unpacked
// by the dist_artefacts test: each build shows its window and a click exports
// its document and hands it to the shell.
#include "document_catalogue.h"
#include "reader_export.h"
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
    const TDocumentEntry& rent = CatalogueRow("Button38");
    ASSERT_NO_FATAL_FAILURE(test::ExportThroughButton(
        test::HostPath(program), test::Widen(std::string(rent.Caption)),
        kFolder + L"\\" + test::Widen(std::string(rent.FileName)),
        test::ReadFile(test::HostPath(TERVALEN_DOCUMENTS_DIR "/doc8.xls"))));
}

// The 32-bit build is the one the disc's autorun starts.
INSTANTIATE_TEST_SUITE_P(Disc, FromTheDisc, ::testing::Values("x86", "x64"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
