#include "file_system.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

const char PathSeparator = '/';

std::string UserFolderPath(std::string_view name) {
    // The home folder as the user's session says, else as the system knows it.
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : "";
    }
    return std::string(home) + PathSeparator + std::string(name);
}

bool CreateFolder(const std::string& path) noexcept { return mkdir(path.c_str(), 0777) == 0; }

bool HasReadOnlyAttribute(const std::string& path) noexcept {
    // Linux has no attribute: a file that no one may write is read-only.
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

ReplaceOutcome MoveReplacing(const std::string& from, const std::string& to) noexcept {
    // rename replaces the file in one step; no other program's open handle
    // stands in its way on Linux, which has no sharing modes.
    if (std::rename(from.c_str(), to.c_str()) == 0) return ReplaceOutcome::Replaced;
    return errno == EBUSY ? ReplaceOutcome::SharingViolation : ReplaceOutcome::Refused;
}

void DeleteFileQuietly(const std::string& path) noexcept { unlink(path.c_str()); }

unsigned long CurrentProcessId() noexcept { return static_cast<unsigned long>(getpid()); }
