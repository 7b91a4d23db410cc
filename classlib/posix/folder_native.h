#pragma once

// Internal to the class layer on POSIX systems: an open folder, through whose
// descriptor its files are reached (openat and its kind), never by a path.
#include "descriptor.h"
#include "file_system.h"

struct TFolder::TNative {
    TDescriptor folder;
};
