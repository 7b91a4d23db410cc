#pragma once

#include <cstddef>
#include <string>

class TFolder;

// Makes the file `name` in the open `folder` hold exactly `size` bytes from
// `data` without losing what a reader saved there:
// - no file: the bytes are written;
// - a file with exactly these bytes (sizes compared first, the file read only
//   when they agree): nothing is written, the file stays as it is, made the
//   reader's alone (an earlier version left it open to others);
// - a file with other bytes: it is kept, renamed inside its folder to
//   KeptCopyName (read-only attribute and all), and the bytes take its place;
// - a file of another user: nothing in the folder is touched, and the answer
//   is false (the document belongs elsewhere).
// The bytes always go first to a temporary file beside `name`, the reader's
// alone, in one write request, and to the disk; only a complete one is moved
// into place, so a failure anywhere leaves every file as it was and no
// temporary file behind. Another program may change the folder meanwhile (a
// second copy of this program clicked at the same moment, an office
// application saving): a step that finds the folder changed looks again and
// goes on from what is there.
// Throws EFCreateError naming the file's path when the file cannot be
// created, kept or replaced (held open for good, a folder of that name, a
// file system that cannot keep it safely) and EWriteError when the write
// fails or falls short, also when that shows only as the file is flushed or
// closed.
bool WriteFileReplacing(const TFolder& folder, const std::string& name, const std::byte* data, std::size_t size);
