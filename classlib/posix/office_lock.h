#pragma once

// Internal to the class layer on POSIX systems: what LibreOffice's lock file
// beside a document, ".~lock.<name>#", says, and what the system says of its
// writer. documents/file_rules.h judges it.
#include "file_system.h"

#include <string>
#include <string_view>

// The lock's name beside the document `name`.
std::string OfficeLockName(std::string_view name);

// Fills in the lock's fields from the open lock file `file`, and the reader,
// this machine and the reader's LibreOffice as the system reports them.
void ReadOfficeLock(int file, TOfficeLock& lock);
