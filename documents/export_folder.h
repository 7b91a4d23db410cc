#pragma once

#include <string>

// The folder that receives every exported document: "c:\Tervalen" on
// Windows, "~/Tervalen" on Linux.
std::string ExportFolder();

// Creates the export folder when it is missing. A failure (no drive C:,
// access refused, a file of that name) is not reported here: it shows when a
// document is written into the folder.
void EnsureExportFolder() noexcept;
