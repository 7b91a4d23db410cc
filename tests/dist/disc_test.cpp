// The program as a reader starts it from the publisher's disc image, unpacked
// by the dist_artefacts test: each build shows its window and a click exports
// its document and hands it to the shell.
#include "document_catalogue.h"
#include "exported_documents.h"
#include "reader_export.h"
#include "test_files.h"
#include "text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class FromTheDisc : public test::EmptyExportFolder, public ::testing::WithParamInterface<const char*> {};

TEST_P(FromTheDisc, ShowsItsWindowAndAClickExportsTheDocument) {
    const std::string program = std::string(TERVALEN_DISC_DIR) + "/" + GetParam() + "/Tervalen.exe";
    const TDocumentEntry& rent = CatalogueRow("Button38");
    ASSERT_NO_FATAL_FAILURE(test::ExportThroughButton(test::HostPath(program), rent));
}

// The 32-bit build is the one the disc's autorun starts. Each build's cases
// run apart: the 32-bit one's need the prefix's 32-bit side.
INSTANTIATE_TEST_SUITE_P(X86, FromTheDisc, ::testing::Values("x86"),
                         [](const auto& info) { return std::string(info.param); });
INSTANTIATE_TEST_SUITE_P(X64, FromTheDisc, ::testing::Values("x64"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
