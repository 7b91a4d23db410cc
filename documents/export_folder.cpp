#include "export_folder.h"

#include "file_system.h"
#include "process.h"
#include "temporary_name.h"

#include <string>

void EnsureExportFolder() noexcept { CreateFolder(std::string(ExportFolder)); }

void RemoveStaleTemporaryFiles() noexcept {
    try {
        const std::string folder(ExportFolder);
        for (const std::string& name : FileNamesIn(folder)) {
            const auto owner = TemporaryFileOwner(name);
            if (owner && (*owner == CurrentProcessId() || !ProcessIsRunning(*owner))) {
                DeleteFileQuietly(folder + "\\" + name);
            }
        }
    } catch (...) {
        // Out of memory while listing: the files wait for the next start.
    }
}
