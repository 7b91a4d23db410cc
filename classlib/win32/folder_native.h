#pragma once

// Internal to the class layer on Windows: an open folder, held without
// FILE_SHARE_DELETE, so that nobody can rename, delete or replace it while
// the program uses it; its files are named by paths through it.
#include "file_system.h"
#include "scoped_handle.h"

struct TFolder::TNative {
    FileHandle folder;
};
