#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The few file-system operations the export needs besides writing a file.
// Paths are the program's code page 1251 text.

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

// Why a rename failed, as far as deciding whether to try again goes.
enum class TRenameError { None, SharingViolation, LockViolation, AccessDenied, TargetExists, Other };

// Gives `from` the name `to`; never replaces a file that has that name.
TRenameError RenameFile(const std::string& from, const std::string& to) noexcept;

// True when the file at `path` holds exactly these bytes; false when it holds
// others or cannot be read. Other programs may keep it open meanwhile.
bool FileHolds(const std::string& path, const std::byte* data, std::size_t size) noexcept;

// The names of the files (not folders) directly in `folder`.
std::vector<std::string> FileNamesIn(const std::string& folder);

void DeleteFileQuietly(const std::string& path) noexcept;

void SleepMilliseconds(unsigned milliseconds) noexcept;
