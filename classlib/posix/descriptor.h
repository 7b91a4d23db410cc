#pragma once

// Internal to the class layer on POSIX systems: a file descriptor of this
// process, closed on every way out.
#include <unistd.h>

#include <utility>

class TDescriptor {
public:
    TDescriptor() noexcept = default;
    // Takes what open() and its kind return; a negative value holds nothing.
    explicit TDescriptor(int descriptor) noexcept : descriptor_(descriptor) {}
    ~TDescriptor() { Close(); }
    TDescriptor(TDescriptor&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
    TDescriptor& operator=(TDescriptor&& other) noexcept {
        if (this != &other) {
            Close();
            descriptor_ = std::exchange(other.descriptor_, -1);
        }
        return *this;
    }

    int Get() const noexcept { return descriptor_; }
    explicit operator bool() const noexcept { return descriptor_ >= 0; }

    // Closes it now; false when close() reports a failure, as a network file
    // system may for a write it refuses only then. It is released either way.
    bool Close() noexcept {
        if (descriptor_ < 0) return true;
        return close(std::exchange(descriptor_, -1)) == 0;
    }

private:
    int descriptor_ = -1;
};
