#include "export_folder.h"

#include "file_system.h"

std::string ExportFolder() { return UserFolderPath("Tervalen"); }

void EnsureExportFolder() noexcept { CreateFolder(ExportFolder()); }
