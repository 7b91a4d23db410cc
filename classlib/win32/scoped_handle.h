#pragma once

// Internal to the class layer on Windows: a handle that INVALID_HANDLE_VALUE
// marks as none, closed by `Close` on every way out.
#include <windows.h>

#include <utility>

template <BOOL(WINAPI* CloseFunction)(HANDLE)>
class ScopedHandle {
public:
    explicit ScopedHandle(HANDLE handle) noexcept : handle_(handle) {}
    ~ScopedHandle() { Close(); }
    ScopedHandle(ScopedHandle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
    ScopedHandle& operator=(ScopedHandle&&) = delete;

    HANDLE get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return handle_ != INVALID_HANDLE_VALUE; }

    // Closes it now; false when closing reports a failure, as a network file
    // system may for a write it refuses only then. It is gone either way.
    bool Close() noexcept {
        if (handle_ == INVALID_HANDLE_VALUE) return true;
        return CloseFunction(std::exchange(handle_, INVALID_HANDLE_VALUE)) != 0;
    }

private:
    HANDLE handle_;
};

using FileHandle = ScopedHandle<CloseHandle>;
using FindHandle = ScopedHandle<FindClose>;
