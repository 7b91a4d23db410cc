#include "open_embedded_document.h"

#include "application.h"
#include "exceptions.h"
#include "export_folder.h"
#include "file_replacement.h"
#include "file_system.h"
#include "resource_stream.h"
#include "shell.h"

namespace {

// Unlike the Windows shell, a Linux desktop's opener shows nothing when no
// application can open the file: the reader is told where the file is, to
// open it by hand.
void ReportNothingOpened(const std::string& path) {
    const std::size_t slash = path.find_last_of(PathSeparator);
    Application.ShowException(Exception("Не удалось открыть документ «" + path.substr(slash + 1) +
                                        "».\nОн сохранён в папке «" + path.substr(0, slash) +
                                        "»: откройте его оттуда сами."));
}

}  // namespace

std::string ExportPath(const TDocumentEntry& entry) {
    std::string path = ExportFolder();
    path += PathSeparator;
    path += entry.FileName;
    return path;
}

void OpenEmbeddedDocument(const TDocumentEntry& entry, WindowRef owner) {
    EnsureExportFolder();
    const TResourceStream document(std::string(entry.ResourceName), "FILE");
    const std::string path = ExportPath(entry);
    WriteFileReplacing(path, document.Memory(), document.Size());
    ShellOpen(owner, path, [path] { ReportNothingOpened(path); });
}
