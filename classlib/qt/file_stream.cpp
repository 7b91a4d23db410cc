/*
 * Creates a file that must not exist yet, writes whole buffers to it, and closes it either with a
 * disk flush whose failure throws (FlushAndClose) or quietly (Close, which the destructor runs). A
 * null handle means the file is closed.
 */
#include "file_stream.h"

#include "exceptions.h"

#include <cstdint>
#include <fcntl.h>
#include <unistd.h>

namespace {
// The handle is the descriptor plus one, so that no open file is null.
void* HandleOf(int file) noexcept { return reinterpret_cast<void*>(static_cast<std::intptr_t>(file) + 1); }
int FileOf(void* handle) noexcept { return static_cast<int>(reinterpret_cast<std::intptr_t>(handle) - 1); }
}  // namespace

TFileStream::TFileStream(const std::string& fileName, const std::string& reportedName) {
    const int file = open(fileName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Because of O_EXCL, an existing file at the path makes the open fail, and the error names
    // reportedName.
    if (file < 0) throw EFCreateError(reportedName);
    handle_ = HandleOf(file);
}

TFileStream::~TFileStream() { Close(); }

void TFileStream::WriteBuffer(const void* data, std::size_t count) {
    const ssize_t written = write(FileOf(handle_), data, count);
    if (written < 0 || static_cast<std::size_t>(written) != count) throw EWriteError();
}

void TFileStream::FlushAndClose() {
    if (!handle_) throw EWriteError();
    const int file = FileOf(handle_);
    // Cleared before anything can throw, so the destructor never closes the descriptor a second
    // time.
    handle_ = nullptr;
    const bool flushed = fsync(file) == 0;
    // The descriptor is released even when close reports a failure.
    const bool closed = close(file) == 0;
    if (!flushed || !closed) throw EWriteError();
}

void TFileStream::Close() noexcept {
    if (handle_) {
        close(FileOf(handle_));
        handle_ = nullptr;
    }
}
