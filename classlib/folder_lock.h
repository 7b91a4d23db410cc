#pragma once

#include <memory>

class TFolder;

// Held while this process changes the files of an open `folder`: other
// copies of the program that take it for the same folder wait meanwhile, so
// that none of them acts on what another has half done (a document renamed
// aside for a moment, which the other's open request would miss). Other
// programs are not held back, and no other user can hold it. Where it cannot
// be had within `milliseconds` (a copy that hangs, a file system without
// locks, no place of the user's own to lock in), the holder goes on without
// it.
class TFolderLock {
public:
    TFolderLock(const TFolder& folder, int milliseconds) noexcept;
    ~TFolderLock();
    TFolderLock(const TFolderLock&) = delete;
    TFolderLock& operator=(const TFolderLock&) = delete;

private:
    // The lock while it is held, defined by each platform.
    struct THeld;
    std::unique_ptr<THeld> held_;
};
