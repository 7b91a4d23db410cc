#include "exported_documents.h"

#include "shell_probe_log.h"
#include "test_files.h"
#include "text.h"

namespace test {

std::wstring ExportPathOf(const TDocumentEntry& entry) { return kExportFolder + L"\\" + WideFromText(entry.FileName); }

std::wstring KeptCopyStartOf(const TDocumentEntry& entry) {
    const std::wstring file = WideFromText(entry.FileName);
    return file.substr(0, file.rfind(L'.')) + L" (копия от ";
}

void EmptyExportFolder::SetUp() {
    Remove(kExportFolder);
    ClearShellRequests();
}

void EmptyExportFolder::TearDown() { Remove(kExportFolder); }

}  // namespace test
