#include "export_folder.h"

#include "file_system.h"
#include "process.h"
#include "temporary_name.h"

std::optional<std::string> ExportFolder(int place) {
    switch (place) {
        case 0:
            return UserFolderPath("Tervalen");
        case 1:
            return PrivateUserFolderPath("Tervalen");
        default:
            return std::nullopt;
    }
}

void EnsureExportFolder() noexcept {
    try {
        for (int place = 0; const std::optional<std::string> path = ExportFolder(place); ++place) {
            if (TFolder(*path, true).State() != TFolder::TState::Another) return;
        }
    } catch (...) {
        // Out of memory for a path: the click makes the folder.
    }
}

void RemoveStaleTemporaryFiles() noexcept {
    try {
        for (int place = 0; const std::optional<std::string> path = ExportFolder(place); ++place) {
            const TFolder folder(*path, false);
            if (folder.State() == TFolder::TState::Another) continue;
            if (folder.State() != TFolder::TState::Open) return;
            for (const std::string& name : folder.FileNames()) {
                const auto owner = TemporaryFileOwner(name);
                if (owner && (*owner == CurrentProcessId() || !ProcessIsRunning(*owner))) folder.RemoveOwnFile(name);
            }
            return;
        }
    } catch (...) {
        // Out of memory while listing: the files wait for the next start.
    }
}
