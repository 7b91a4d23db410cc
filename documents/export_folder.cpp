#include "export_folder.h"

#include "file_rules.h"
#include "file_system.h"
#include "process.h"
#include "temporary_name.h"

namespace {

bool IsStaleTemporaryFile(const std::string& name) {
    const auto owner = TemporaryFileOwner(name);
    return owner && (*owner == CurrentProcessId() || !ProcessIsRunning(*owner));
}

}  // namespace

std::optional<std::string> ExportFolder(TExportFolder which) {
    switch (which) {
        case TExportFolder::Fixed:
            return UserFolderPath("Tervalen");
        case TExportFolder::InDocuments:
            return PrivateUserFolderPath("Tervalen");
    }
    return std::nullopt;
}

void EnsureExportFolder() noexcept {
    try {
        for (const TExportFolder which : kExportFolders) {
            const std::optional<std::string> path = ExportFolder(which);
            if (!path) continue;
            TFolder folder(*path, true);
            if (UseFolder(folder) == TFolderUse::Usable) return;
        }
    } catch (...) {
        // Out of memory for a path: the click makes the folder.
    }
}

void RemoveStaleTemporaryFiles() noexcept {
    try {
        for (const TExportFolder which : kExportFolders) {
            const std::optional<std::string> path = ExportFolder(which);
            if (!path) continue;
            TFolder folder(*path, false);
            if (UseFolder(folder) != TFolderUse::Usable) continue;
            RemoveStaleTemporaryFilesIn(folder);
            return;
        }
    } catch (...) {
        // Out of memory for a path: the files wait for a click or the next start.
    }
}

void RemoveStaleTemporaryFilesIn(const TFolder& folder) noexcept {
    try {
        for (const std::string& name : folder.FileNames()) {
            if (IsStaleTemporaryFile(name)) folder.RemoveFileIf(name, MayRemove);
        }
    } catch (...) {
        // Out of memory while listing: the files wait for a later click.
    }
}
