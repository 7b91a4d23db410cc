#include "folder_lock.h"

#include "descriptor.h"
#include "folder_native.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <new>
#include <sys/file.h>
#include <thread>

struct TFolderLock::THeld {
    // Closing the folder lets go of its lock.
    TDescriptor folder;
};

// The folder itself is locked (flock), which every copy can open: on a
// descriptor of the lock's own, so that the lock ends with it. Where the
// folder refuses that lock (NFS may), the copies go on without it.
TFolderLock::TFolderLock(const TFolder& folder, int milliseconds) noexcept {
    if (folder.State() != TFolder::TState::Open) return;
    TDescriptor descriptor(openat(folder.Native().folder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!descriptor) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (flock(descriptor.Get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Out of memory for it: the lock goes with the descriptor, and on without.
    held_.reset(new (std::nothrow) THeld{std::move(descriptor)});
}

TFolderLock::~TFolderLock() = default;
