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

namespace {

// The initial PID namespace's number, which the kernel fixes; every other
// namespace is numbered from 0xF0000000 up.
constexpr ino_t kInitialPidNamespace = 0xEFFFFFFC;

// Whether this process sees every process of the machine in /proc. It does
// in the initial PID namespace with that namespace's /proc: /proc/self/ns/pid
// is then the initial namespace. In a sandbox or another PID namespace it is
// another one, or /proc has no "self" for this process. (/proc/1/ns/pid, to
// compare with, is readable only to who may trace the first process, never
// to an ordinary user.) A /proc mounted with hidepid hides what this process
// may not trace, the user's own undumpable processes too; it then also keeps
// from it the first process's status, root's, which it otherwise shows to
// anyone.
bool SeesEveryProcess() noexcept {
    struct stat status {};
    if (stat("/proc/self/ns/pid", &status) != 0 || status.st_ino != kInitialPidNamespace) return false;
    const int first = open("/proc/1/status", O_RDONLY | O_CLOEXEC);
    if (first < 0) return false;
    close(first);
    return true;
}

// The start of the file `name` in the folder `folder` into `text`, as a
// string of at most `size` - 1 bytes; empty where it cannot be read.
void ReadStart(int folder, const char* name, char* text, std::size_t size) noexcept {
    text[0] = '\0';
    const int file = openat(folder, name, O_RDONLY | O_CLOEXEC);
    if (file < 0) return;
    const ssize_t length = read(file, text, size - 1);
    close(file);
    text[length > 0 ? length : 0] = '\0';
}

}  // namespace

// Each process shows in /proc as a folder with its command name in "comm"
// and its users in "status": its folder's owner would be root for one that
// made itself undumpable.
int UserRunsProgram(uid_t user, const char* name) noexcept {
    if (!SeesEveryProcess()) return -1;
    DIR* processes = opendir("/proc");
    if (!processes) return -1;
    int found = 0;
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(processes);
        if (!entry) {
            // A listing cut short has not shown every process.
            if (errno != 0) found = -1;
            break;
        }
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9') continue;
        char path[sizeof entry->d_name + 8], command[64], status[1024];
        std::snprintf(path, sizeof path, "%s/comm", entry->d_name);
        ReadStart(dirfd(processes), path, command, sizeof command);
        command[std::strcspn(command, "\n")] = '\0';
        if (std::strcmp(command, name) != 0) continue;
        std::snprintf(path, sizeof path, "%s/status", entry->d_name);
        ReadStart(dirfd(processes), path, status, sizeof status);
        // "Uid:" then the real, effective, saved and file system users.
        const char* users = std::strstr(status, "\nUid:");
        unsigned long real = 0, effective = 0;
        if (users && std::sscanf(users + 5, "%lu %lu", &real, &effective) == 2 &&
            (real == user || effective == user)) {
            found = 1;
            break;
        }
    }
    closedir(processes);
    return found;
}
