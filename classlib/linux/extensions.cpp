#include "extensions.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

int RenameNoReplace(int fromFolder, const char* fromName, int toFolder, const char* toName) noexcept {
    return renameat2(fromFolder, fromName, toFolder, toName, RENAME_NOREPLACE);
}

// A process descriptor (Linux 5.3 and later; ENOSYS before). Through
// syscall(): trixie's glibc (2.41) declares pidfd_open without C linkage in
// C++, and the call would not link there.
TDescriptor ProcessEndDescriptor(pid_t process) noexcept {
    return TDescriptor(static_cast<int>(syscall(SYS_pidfd_open, process, 0)));
}
