#include "open_embedded_document.h"

#include "exceptions.h"
#include "export_folder.h"
#include "file_replacement.h"
#include "file_rules.h"
#include "file_system.h"
#include "resource_stream.h"
#include "shell.h"

#include <optional>

namespace {

// Unlike the Windows shell, a Linux desktop's opener shows nothing when no
// application can open the file, and neither does a Windows whose shell
// cannot be loaded: the reader is told where the file is, to open it by hand,
// by the loop that reports what ShellOpen's caller raises.
[[noreturn]] void ThrowNothingOpened(const std::string& path) {
    const std::size_t slash = path.find_last_of(PathSeparator);
    throw Exception("Не удалось открыть документ «" + path.substr(slash + 1) + "».\nОн сохранён в папке «" +
                    path.substr(0, slash) + "»: откройте его оттуда сами.");
}

}  // namespace

std::string ExportPath(const TDocumentEntry& entry) {
    std::string path = *ExportFolder(TExportFolder::Fixed);
    path += PathSeparator;
    path += entry.FileName;
    return path;
}

void OpenEmbeddedDocument(const TDocumentEntry& entry, WindowRef owner) {
    const std::string name(entry.FileName);
    // Looked up once a folder is made: a click leaves the folder there even
    // when the document is missing.
    std::optional<TResourceStream> document;
    for (const TExportFolder which : kExportFolders) {
        const std::optional<std::string> path = ExportFolder(which);
        if (!path) continue;
        // Held open until the shell has the document: the folder cannot be
        // swapped for another under the path it is handed.
        TFolder folder(*path, true);
        if (UseFolder(folder) != TFolderUse::Usable) continue;
        if (!document) document.emplace(std::string(entry.ResourceName), "FILE");
        // The fixed folder is cleared of crashed runs' files at start-up,
        // another each time a click uses it.
        if (which != TExportFolder::Fixed) RemoveStaleTemporaryFilesIn(folder);
        if (!WriteFileReplacing(folder, name, document->Memory(), document->Size())) continue;
        // Replaced or as it was, the document opens now: a crashed office
        // application's lock beside it would have LibreOffice ask about it.
        RemoveStaleOfficeLock(folder, name);
        const std::string exported = folder.PathOf(name);
        ShellOpen(owner, exported, [exported] { ThrowNothingOpened(exported); });
        return;
    }
    // A missing document is told before a folder that cannot take it.
    if (!document) document.emplace(std::string(entry.ResourceName), "FILE");
    throw EFCreateError(ExportPath(entry));
}
