// A POSIX system with none of the calls of extensions.h says so.
#include "extensions.h"

#include <cerrno>

int RenameNoReplace(int, const char*, int, const char*) noexcept {
    errno = ENOSYS;
    return -1;
}

TDescriptor ProcessEndDescriptor(pid_t) noexcept {
    errno = ENOSYS;
    return TDescriptor();
}

int UserRunsProgram(uid_t, const char*) noexcept {
    errno = ENOSYS;
    return -1;
}
