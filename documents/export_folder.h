#pragma once

#include <string_view>

// The folder that receives every exported document.
inline constexpr std::string_view ExportFolder = "c:\\Tervalen";

// Creates the export folder when it is missing. A failure (no drive C:,
// access refused, a file of that name) is not reported here: it shows when a
// document is written into the folder.
void EnsureExportFolder() noexcept;

// Deletes the temporary files that runs which ended without cleaning up
// (a crash, a power cut) left in the export folder: files named as the export
// names them, of processes that no longer run. Called at start-up, before
// this process has written any, so its own id counts as ended too. Touches
// nothing else and reports nothing.
void RemoveStaleTemporaryFiles() noexcept;
