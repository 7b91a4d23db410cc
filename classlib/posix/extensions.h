#pragma once

// Internal to the class layer on POSIX systems: the calls it needs beyond
// POSIX. Each system that has them implements them in a folder of its
// own (linux/); on any other, posix/no_extensions.cpp answers ENOSYS, and the
// callers do without them as they do where a file system lacks the first.
#include "descriptor.h"

#include <sys/types.h>

// renameat() that never replaces: gives `fromName` in the folder `fromFolder`
// the name `toName` in `toFolder`, and fails with EEXIST when that name is
// taken. AT_FDCWD for a folder takes its names as paths. 0, or -1 with errno:
// ENOSYS where the system has no such call, EINVAL where the file system has
// none (NFS).
int RenameNoReplace(int fromFolder, const char* fromName, int toFolder, const char* toName) noexcept;

// A descriptor that becomes readable once the process `process` has ended,
// without reaping it; -1 with errno ENOSYS where the system has none.
TDescriptor ProcessEndDescriptor(pid_t process) noexcept;

// Whether a process of `user` runs the program `name` (its command name, as
// the system keeps it): 1 yes, 0 no, -1 where this process cannot tell
// because it may not see every process of the user's (errno ENOSYS where the
// system has no way to look).
int UserRunsProgram(uid_t user, const char* name) noexcept;
