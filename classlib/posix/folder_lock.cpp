#include "folder_lock.h"

#include "folder_native.h"

#include <cerrno>
#include <chrono>
#include <new>
#include <sys/file.h>
#include <thread>

struct TFolderLock::THeld {
    explicit THeld(int folder) noexcept : folder(folder) {}
    ~THeld() { flock(folder, LOCK_UN); }
    THeld(const THeld&) = delete;
    THeld& operator=(const THeld&) = delete;

    int folder;
};

// The folder itself is locked (flock), which every copy can open, through the
// open folder's own descriptor: each TFolder opens the folder afresh, so two
// of them exclude each other as two copies of the program do, and the lock
// costs no descriptor of its own. Where the folder refuses that lock (NFS
// may), the copies go on without it.
TFolderLock::TFolderLock(const TFolder& folder, int milliseconds) noexcept {
    if (folder.State() != TFolder::TState::Open) return;
    const int descriptor = folder.Native().folder.Get();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    held_.reset(new (std::nothrow) THeld(descriptor));
    // Out of memory to hold it: let go at once rather than keep it past the holder.
    if (!held_) flock(descriptor, LOCK_UN);
}

TFolderLock::~TFolderLock() = default;
