#pragma once

#include <cstddef>
#include <string>

class TFolder;

// Makes the file `name` in the open `folder`, one that can be used (see
// UseFolder in file_rules.h), hold exactly `size` bytes from `data` without
// losing what a reader saved there:
// - no file: the bytes are written;
// - a file with exactly these bytes (sizes compared first, the file read only
//   when they agree) that is the reader's alone: nothing is written, the
//   file stays as it is;
// - such a file that others could have opened for writing, or that has
//   another name (an earlier version left it so): a fresh file takes its
//   place, and it goes, or, should its bytes have changed meanwhile, it is
//   kept under its copy name;
// - a file with other bytes: it is kept, renamed inside its folder to
//   KeptCopyName (read-only attribute and all), and the bytes take its place;
// - another user's file, folder or link, or a folder that takes no new file
//   (the reader may not write there, read-only media): nothing in the folder
//   is touched, and the answer is false (the document belongs elsewhere).
// The bytes always go first to a temporary file beside `name`, the reader's
// alone, in one write request, and to the disk; only a complete one is moved
// into place, so a failure anywhere leaves every file as it was and no
// temporary file behind. Another program may change the folder meanwhile (a
// second copy of this program clicked at the same moment, an office
// application saving): a step that finds the folder changed looks again and
// goes on from what is there.
// Throws EFCreateError naming the file's path when the file cannot be kept
// or replaced (held open for good, a folder of the reader's of that name, a
// file system that cannot keep it safely) and EWriteError when the write
// fails or falls short, also when that shows only as the file is flushed or
// closed.
bool WriteFileReplacing(const TFolder& folder, const std::string& name, const std::byte* data, std::size_t size);
