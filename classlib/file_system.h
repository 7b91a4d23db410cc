#pragma once

#include <string>
#include <string_view>

// The few file-system operations the export needs besides writing a file.
// Paths are the program's UTF-8 text.

// The character between a folder and a name in a path.
extern const char PathSeparator;

// The folder `name` where the platform's users find a program's files: at the
// root of drive C: on Windows, in the home folder on Linux.
std::string UserFolderPath(std::string_view name);

// Creates one folder; false when it could not (it exists, no drive, refused...).
bool CreateFolder(const std::string& path) noexcept;

// True when `path` names an existing file or folder with the read-only attribute.
bool HasReadOnlyAttribute(const std::string& path) noexcept;

enum class ReplaceOutcome { Replaced, SharingViolation, Refused };

// Moves `from` over `to` in one step, replacing an existing file at `to`.
ReplaceOutcome MoveReplacing(const std::string& from, const std::string& to) noexcept;

void DeleteFileQuietly(const std::string& path) noexcept;

unsigned long CurrentProcessId() noexcept;
