#include "open_embedded_document.h"

#include "exceptions.h"
#include "export_folder.h"
#include "file_replacement.h"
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
    std::string path = *ExportFolder(0);
    path += PathSeparator;
    path += entry.FileName;
    return path;
}

void OpenEmbeddedDocument(const TDocumentEntry& entry, WindowRef owner) {
    const std::string name(entry.FileName);
    // Looked up once a folder is made: a click leaves the folder there even
    // when the document is missing.
    std::optional<TResourceStream> document;
    for (int place = 0; const std::optional<std::string> path = ExportFolder(place); ++place) {
        // Held open until the shell has the document: the folder cannot be
        // swapped for another under the path it is handed.
        const TFolder folder(*path, true);
        if (folder.State() == TFolder::TState::Another) continue;
        if (!document) document.emplace(std::string(entry.ResourceName), "FILE");
        if (folder.State() == TFolder::TState::Unusable) throw EFCreateError(folder.PathOf(name));
        if (!WriteFileReplacing(folder, name, document->Memory(), document->Size())) continue;
        const std::string exported = folder.PathOf(name);
        ShellOpen(owner, exported, [exported] { ThrowNothingOpened(exported); });
        return;
    }
    throw EFCreateError(ExportPath(entry));
}
