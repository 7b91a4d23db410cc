/*
 * Builds the paths where exported documents land, and clears both export folders and the logged
 * shell requests before each EmptyExportFolder test, and both folders again after it.
 */
#include "exported_documents.h"

#include "shell_probe_log.h"
#include "test_files.h"
#include "text.h"

#include <windows.h>
#include <shlobj.h>

namespace test {

std::wstring ExportPathOf(const TDocumentEntry& entry) { return kExportFolder + L"\\" + WideFromText(entry.FileName); }

std::wstring OwnExportFolder() {
    wchar_t* documents = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &documents))) folder = documents;
    CoTaskMemFree(documents);
    // If the Documents folder cannot be found, folder stays empty and only the backslash and
    // subfolder name come back.
    return folder + L"\\Tervalen";
}

std::wstring KeptCopyStartOf(const TDocumentEntry& entry) {
    const std::wstring file = WideFromText(entry.FileName);
    // With no dot in the name, rfind gives npos and substr keeps the whole name.
    return file.substr(0, file.rfind(L'.')) + L" (копия от ";
}

void EmptyExportFolder::SetUp() {
    Remove(kExportFolder);
    Remove(OwnExportFolder());
    ClearShellRequests();
}

void EmptyExportFolder::TearDown() {
    Remove(kExportFolder);
    Remove(OwnExportFolder());
}

}  // namespace test
