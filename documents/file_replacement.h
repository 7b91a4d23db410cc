#pragma once

#include <cstddef>
#include <string>

// Makes `path` hold exactly `size` bytes from `data` without losing what a
// reader saved there:
// - no file: the bytes are written;
// - a file with exactly these bytes (sizes compared first, the file read only
//   when they agree): nothing is written, the file stays as it is;
// - a file with other bytes: it is kept, renamed inside its folder to
//   KeptCopyName (read-only attribute and all), and the bytes take its place.
// The bytes always go first to a temporary file beside `path`, in one write
// request; only a complete one is moved into place, so a failure anywhere
// leaves every file as it was and no temporary file behind.
// Throws EFCreateError naming `path` when the file cannot be created, kept or
// replaced (held open for good, a folder of that name, no such folder) and
// EWriteError when the write fails or falls short.
void WriteFileReplacing(const std::string& path, const std::byte* data, std::size_t size);
