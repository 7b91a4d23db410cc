#include "export_folder.h"

#include "file_system.h"
#include "process.h"
#include "temporary_name.h"

std::vector<std::string> ExportFolders() {
    std::vector<std::string> folders{UserFolderPath("Tervalen")};
    if (std::optional<std::string> own = PrivateUserFolderPath("Tervalen")) folders.push_back(std::move(*own));
    return folders;
}

void EnsureExportFolder() noexcept {
    try {
        for (const std::string& path : ExportFolders()) {
            if (TFolder(path, true).State() != TFolder::TState::Another) return;
        }
    } catch (...) {
        // Out of memory for the paths: the click makes the folder.
    }
}

void RemoveStaleTemporaryFiles() noexcept {
    try {
        for (const std::string& path : ExportFolders()) {
            const TFolder folder(path, false);
            if (folder.State() != TFolder::TState::Open) continue;
            for (const std::string& name : folder.FileNames()) {
                const auto owner = TemporaryFileOwner(name);
                if (owner && (*owner == CurrentProcessId() || !ProcessIsRunning(*owner))) folder.RemoveOwnFile(name);
            }
        }
    } catch (...) {
        // Out of memory while listing: the files wait for the next start.
    }
}
