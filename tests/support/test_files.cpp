#include "test_files.h"

#include "text.h"

#include <windows.h>

#include <stdexcept>

namespace test {

// Only a path starting with '/' is converted, so "/tmp/a b" becomes "Z:\tmp\a b", while "C:\x" or
// "rel/x" pass unchanged, the latter keeping its slashes.
std::wstring HostPath(const std::string& path) {
    std::wstring windows = WideFromText(path);
    if (windows.empty() || windows[0] != L'/') return windows;
    for (wchar_t& c : windows) {
        if (c == L'/') c = L'\\';
    }
    return L"Z:" + windows;
}

std::optional<std::string> ReadFile(const std::wstring& path) {
    // Sharing read and write lets a file that another process still holds open, such as the
    // probe's log, be read.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string bytes;
    char buffer[65536];
    DWORD read = 0;
    while (::ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
}

void WriteFile(const std::wstring& path, const std::string& bytes) {
    // CREATE_ALWAYS truncates an existing file, and no sharing is allowed while it is written.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<std::wstring> List(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    // A folder that does not exist or cannot be searched gives an empty list.
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

std::map<std::wstring, std::string> FilesBelow(const std::wstring& folder) {
    std::map<std::wstring, std::string> files;
    if (!IsFolder(folder)) return files;
    for (const std::wstring& name : List(folder)) {
        const std::wstring path = folder + L"\\" + name;
        if (IsFolder(path)) {
            // Nested files are keyed by their path joined with backslashes, such as
            // "sub\inner\a.xls", and the map keeps them sorted.
            for (const auto& [inner, bytes] : FilesBelow(path)) files[name + L"\\" + inner] = bytes;
        } else {
            files[name] = ReadFile(path).value_or("(unreadable)");
        }
    }
    return files;
}

std::string UnixPathOf(const std::wstring& path) {
    using UnixFileName = char*(CDECL*)(LPCWSTR);
    const auto unixFileName =
        reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
    if (!unixFileName) return {};
    char* name = unixFileName(path.c_str());
    if (!name) return {};
    std::string unixPath = name;
    HeapFree(GetProcessHeap(), 0, name);
    return unixPath;
}

namespace {

// Inside the test's own Wine prefix, on its drive C:, below the drive's root.
bool InsideThisPrefix(const std::wstring& path) {
    wchar_t full[MAX_PATH];
    const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr);
    // A length of MAX_PATH or more means the buffer was too small, and a length of 3 or less
    // rejects "C:\" itself, so the drive's root is never removed.
    if (length == 0 || length >= MAX_PATH || length <= 3 || _wcsnicmp(full, L"C:\\", 3) != 0) return false;
    wchar_t prefix[MAX_PATH];
    const DWORD prefixLength = GetEnvironmentVariableW(L"WINEPREFIX", prefix, MAX_PATH);
    if (prefixLength == 0 || prefixLength >= MAX_PATH) return false;
    // The trailing slash keeps a sibling folder such as "/prefix2" from matching "/prefix".
    const std::string root = TextFromWide(prefix) + "/";
    // An empty Unix path never starts with root, so a path Wine cannot map is refused.
    return UnixPathOf(full).starts_with(root);
}

}  // namespace

void Remove(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // A missing path returns before the prefix check, so it never throws.
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    // A wrong path in a test must not cost the machine's own files.
    if (!InsideThisPrefix(path)) {
        throw std::runtime_error("refusing to delete outside the test's Wine prefix: " + TextFromWide(path));
    }
    // Clearing read-only first lets DeleteFileW and RemoveDirectoryW succeed on read-only entries.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        // Children go first because RemoveDirectoryW removes only empty folders, and each child
        // passes the prefix check again.
        for (const std::wstring& name : List(path)) Remove(path + L"\\" + name);
        RemoveDirectoryW(path.c_str());
    } else {
        DeleteFileW(path.c_str());
    }
}

}  // namespace test
