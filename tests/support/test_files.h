#pragma once

// Small file helpers for tests that run under Windows (or Wine), in UTF-16;
// text goes to and from it through the program's own conversions (text.h).
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace test {

// A Unix path as Wine's Z: drive sees it; Windows paths pass unchanged.
std::wstring HostPath(const std::string& path);

std::optional<std::string> ReadFile(const std::wstring& path);
void WriteFile(const std::wstring& path, const std::string& bytes);
bool Exists(const std::wstring& path);
bool IsFolder(const std::wstring& path);
// Names of everything in a folder, without "." and "..".
std::vector<std::wstring> List(const std::wstring& folder);
// Every file below a folder with its bytes ("(unreadable)" where they cannot
// be read), by its path relative to the folder; nothing for no folder.
std::map<std::wstring, std::string> FilesBelow(const std::wstring& folder);
// The host's path of a file of the prefix, as Wine maps it; empty outside Wine.
std::string UnixPathOf(const std::wstring& path);
// Removes a file or a folder with everything in it, read-only or not. Throws
// std::runtime_error, removing nothing, for a path outside the Wine prefix
// the test runs in (or on another drive than its C:, or that drive's root).
void Remove(const std::wstring& path);

}  // namespace test
