#pragma once

#include <string>
#include <vector>

// The folders that may receive the exported documents, in the order they are
// tried: "c:\Tervalen" on Windows, then "Tervalen" in the reader's own
// Documents; "~/Tervalen" on Linux. One that another user owns, or a link
// that another user made, is passed over: the next one is used.
std::vector<std::string> ExportFolders();

// Makes the first export folder that is not another user's when it is
// missing, the reader's alone. A failure (no drive C:, access refused, a file
// of that name) is not reported here: it shows when a document is written
// into the folder.
void EnsureExportFolder() noexcept;

// Deletes the temporary files that runs which ended without cleaning up
// (a crash, a power cut) left in the export folders that are the reader's
// own: files named as the export names them, of processes that no longer
// run. Called at start-up, before this process has written any, so its own
// id counts as ended too. Makes no folder, touches nothing else, nothing in
// a folder of another user, and reports nothing.
void RemoveStaleTemporaryFiles() noexcept;
