#pragma once

#include <optional>
#include <string>

// The folders that may receive the exported documents, by the order in which
// they are tried: place 0 is "c:\Tervalen" on Windows, "~/Tervalen" on Linux;
// place 1, on Windows only, "Tervalen" in the reader's own Documents, used
// where the one before is another user's (see TFolder). Nothing past the
// last. A place is found only when it is asked for: finding the Documents
// loads the shell's library, which a reader who owns c:\Tervalen never needs.
std::optional<std::string> ExportFolder(int place);

// Makes the first export folder that is not another user's when it is
// missing, the reader's alone. A failure (no drive C:, access refused, a file
// of that name) is not reported here: it shows when a document is written
// into the folder.
void EnsureExportFolder() noexcept;

// Deletes the temporary files that runs which ended without cleaning up
// (a crash, a power cut) left in the first export folder that is not another
// user's: files of the reader's named as the export names them, of processes
// that no longer run. Called at start-up, before this process has written
// any, so its own id counts as ended too. Makes no folder, touches nothing
// else, nothing in another user's folder, and reports nothing.
void RemoveStaleTemporaryFiles() noexcept;
