#include "folder_lock.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {
// The handle is the descriptor plus one, so that no lock held is null.
void* HandleOf(int descriptor) noexcept { return reinterpret_cast<void*>(static_cast<std::intptr_t>(descriptor) + 1); }
int DescriptorOf(void* handle) noexcept { return static_cast<int>(reinterpret_cast<std::intptr_t>(handle) - 1); }
}  // namespace

// The folder itself is locked (flock), which every copy can open. Where the
// folder refuses that lock (NFS may), the copies go on without it.
TFolderLock::TFolderLock(const std::string& folder, int milliseconds) noexcept {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
            close(descriptor);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    handle_ = HandleOf(descriptor);
}

// Closing the folder lets go of its lock.
TFolderLock::~TFolderLock() {
    if (handle_) close(DescriptorOf(handle_));
}
