#pragma once

#include <optional>
#include <string>

class TFolder;

// The folders that may receive the exported documents, in the order they
// are tried: a document goes into the first that can be used (see
// UseFolder in file_rules.h) and where no other user's file has its name.
enum class TExportFolder {
    // "c:\Tervalen" on Windows, "~/Tervalen" on Linux.
    Fixed,
    // On Windows only, "Tervalen" in the reader's own Documents (wherever
    // the reader keeps them): where the fixed one cannot be made or used.
    InDocuments
};
inline constexpr TExportFolder kExportFolders[] = {TExportFolder::Fixed, TExportFolder::InDocuments};

// The path of that folder; none where the platform has no such folder. Found
// only when asked for: finding the Documents loads the shell's library,
// which a reader who can use c:\Tervalen never needs.
std::optional<std::string> ExportFolder(TExportFolder which);

// Makes the first export folder that can be used when it is missing, the
// reader's alone. A failure (no folder can be made or used) is not reported
// here: it shows when a document is written into the folder.
void EnsureExportFolder() noexcept;

// Deletes the temporary files that runs which ended without cleaning up
// (a crash, a power cut) left in the first export folder that can be used:
// files of a trusted owner named as the export names them, of processes that
// no longer run. Called at start-up, before this process has written any, so
// its own id counts as ended too. Makes no folder, touches nothing else,
// nothing in a folder that cannot be used, and reports nothing. A click that
// uses another export folder removes them there first
// (RemoveStaleTemporaryFilesIn).
void RemoveStaleTemporaryFiles() noexcept;

// The same in an open folder that can be used, at a moment when this process
// has no temporary file in it.
void RemoveStaleTemporaryFilesIn(const TFolder& folder) noexcept;
