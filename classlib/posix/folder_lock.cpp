#include "folder_lock.h"

#include "descriptor.h"
#include "folder_native.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <new>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

struct TFolderLock::THeld {
    // Closing it lets go.
    TDescriptor lock;
};

namespace {

// The user's runtime folder ($XDG_RUNTIME_DIR) where it is as the desktop's
// rules have it: the user's own, closed to everyone else.
TDescriptor OwnRuntimeFolder() noexcept {
    const char* path = std::getenv("XDG_RUNTIME_DIR");
    if (!path || *path != '/') return TDescriptor();
    TDescriptor folder(open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat status {};
    if (!folder || fstat(folder.Get(), &status) != 0 || status.st_uid != geteuid() || (status.st_mode & 077) != 0) {
        return TDescriptor();
    }
    return folder;
}

}  // namespace

// The copies of the program lock a file of the user's own in the user's
// runtime folder, named after the export folder's device and inode, so that
// two TFolders of the same folder exclude each other as two copies of the
// program do. Another user can neither open that file to hold the lock nor
// take its name, as anyone who may open the export folder could hold a lock
// on the folder itself. Without such a runtime folder (no desktop session),
// or where the lock is refused, the copies go on without it.
TFolderLock::TFolderLock(const TFolder& folder, int milliseconds) noexcept {
    struct stat status {};
    if (!folder.IsOpen() || fstat(folder.Native().folder.Get(), &status) != 0) return;
    const TDescriptor runtime = OwnRuntimeFolder();
    if (!runtime) return;
    char name[64];
    std::snprintf(name, sizeof name, "tervalen-folder-%llx-%llx.lock", static_cast<unsigned long long>(status.st_dev),
                  static_cast<unsigned long long>(status.st_ino));
    TDescriptor lock(openat(runtime.Get(), name, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!lock) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (flock(lock.Get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Out of memory to hold it: the descriptor closes, and the lock goes with it.
    held_.reset(new (std::nothrow) THeld{std::move(lock)});
}

TFolderLock::~TFolderLock() = default;
