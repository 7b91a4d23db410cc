#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The few file-system operations the export needs besides writing a file.
// Paths are the program's UTF-8 text.

// The character between a folder and a name in a path.
extern const char PathSeparator;

// The folder `name` where the platform's users find a program's files: at the
// root of drive C: on Windows, in the home folder on Linux.
std::string UserFolderPath(std::string_view name);

// Creates one folder; false when it could not (it exists, no drive, refused...).
bool CreateFolder(const std::string& path) noexcept;

// What is at a path now.
struct TFileStatus {
    bool exists = false;
    bool folder = false;
    bool readOnly = false;
    std::uint64_t size = 0;
};
TFileStatus FileStatus(const std::string& path) noexcept;

// Why a rename failed, as far as deciding what to do next goes: try again,
// look at the folder again, or give up. SourceMissing: nothing has the name
// `from` (any more). Unsupported: the file system cannot rename without
// replacing what has the name `to` (NFS), and the file may not be renamed
// another way.
enum class TRenameError {
    None,
    SharingViolation,
    LockViolation,
    AccessDenied,
    TargetExists,
    SourceMissing,
    Unsupported,
    Other
};

// Whose file a rename moves: one that other programs may save anew under its
// name at any moment (a document), or one that this process wrote and no one
// else changes (its own temporary file).
enum class TRenamedFile { Shared, Own };

// Gives `from` the name `to`; never replaces a file that has that name. Where
// the file system has no such rename, only an Own file is renamed: it gets
// the second name first and loses the first after, which would lose a save
// that landed under the first name in between.
TRenameError RenameFile(const std::string& from, const std::string& to, TRenamedFile file) noexcept;

// Has the system write the folder's own entries (the names its files have) to
// the disk, so that renames in it survive a power cut. Reports nothing.
void SyncFolder(const std::string& folder) noexcept;

// True when the file at `path` holds exactly these bytes; false when it holds
// others or cannot be read. Other programs may keep it open meanwhile.
bool FileHolds(const std::string& path, const std::byte* data, std::size_t size) noexcept;

// The names of the files (not folders) directly in `folder`.
std::vector<std::string> FileNamesIn(const std::string& folder);

void DeleteFileQuietly(const std::string& path) noexcept;
