#include "extensions.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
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

// Every process shows in /proc as a folder owned by its user (root where it
// may not be looked at, which a program started by the user never is), with
// its command name in "comm".
int UserRunsProgram(uid_t user, const char* name) noexcept {
    DIR* processes = opendir("/proc");
    if (!processes) return -1;
    int found = 0;
    while (const dirent* entry = readdir(processes)) {
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9') continue;
        struct stat status {};
        char comm[32];
        if (fstatat(dirfd(processes), entry->d_name, &status, 0) != 0 || status.st_uid != user ||
            std::snprintf(comm, sizeof comm, "%s/comm", entry->d_name) >= static_cast<int>(sizeof comm)) {
            continue;
        }
        const int file = openat(dirfd(processes), comm, O_RDONLY | O_CLOEXEC);
        if (file < 0) continue;
        char command[64] = {};
        const ssize_t length = read(file, command, sizeof command - 1);
        close(file);
        if (length > 0 && command[length - 1] == '\n') command[length - 1] = '\0';
        if (length > 0 && std::strcmp(command, name) == 0) {
            found = 1;
            break;
        }
    }
    closedir(processes);
    return found;
}
