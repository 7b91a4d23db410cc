#include "file_system.h"

#include "text.h"

#include <windows.h>

#include <cstring>
#include <vector>

namespace {

// A handle that INVALID_HANDLE_VALUE marks as none, closed by `Close` on
// every way out.
template <BOOL(WINAPI* Close)(HANDLE)>
class ScopedHandle {
public:
    explicit ScopedHandle(HANDLE handle) : handle_(handle) {}
    ~ScopedHandle() {
        if (handle_ != INVALID_HANDLE_VALUE) Close(handle_);
    }
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;
    HANDLE get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

using FileHandle = ScopedHandle<CloseHandle>;
using FindHandle = ScopedHandle<FindClose>;

}  // namespace

const char PathSeparator = '\\';

std::string UserFolderPath(std::string_view name) { return "c:\\" + std::string(name); }

bool CreateFolder(const std::string& path) noexcept {
    return CreateDirectoryW(WideFromText(path).c_str(), nullptr) != 0;
}

TFileStatus FileStatus(const std::string& path) noexcept {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(WideFromText(path).c_str(), GetFileExInfoStandard, &data)) return {};
    return {.exists = true,
            .folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
            .readOnly = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0,
            .size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow};
}

TRenameError RenameFile(const std::string& from, const std::string& to, TRenamedFile) noexcept {
    // MOVEFILE_WRITE_THROUGH makes Windows flush the rename before returning
    // (Wine ignores it). Without MOVEFILE_REPLACE_EXISTING nothing at `to` is
    // lost, on every file system Windows writes to.
    if (MoveFileExW(WideFromText(from).c_str(), WideFromText(to).c_str(), MOVEFILE_WRITE_THROUGH)) {
        return TRenameError::None;
    }
    switch (GetLastError()) {
        case ERROR_SHARING_VIOLATION:
            return TRenameError::SharingViolation;
        case ERROR_LOCK_VIOLATION:
            return TRenameError::LockViolation;
        case ERROR_ACCESS_DENIED:
            return TRenameError::AccessDenied;
        case ERROR_ALREADY_EXISTS:
        case ERROR_FILE_EXISTS:
            return TRenameError::TargetExists;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return TRenameError::SourceMissing;
        default:
            return TRenameError::Other;
    }
}

// A rename written through (RenameFile) is on the disk when it returns; a
// folder cannot be flushed by itself.
void SyncFolder(const std::string&) noexcept {}

bool FileHolds(const std::string& path, const std::byte* data, std::size_t size) noexcept {
    // Shared every way: an office program that has the file open must not
    // be disturbed, nor make the comparison fail when it allows reading.
    FileHandle file(CreateFileW(WideFromText(path).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) return false;
    constexpr DWORD kChunk = 64 * 1024;
    std::vector<std::byte> buffer;
    try {
        buffer.resize(kChunk);
    } catch (...) {
        return false;
    }
    std::size_t compared = 0;
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(file.get(), buffer.data(), kChunk, &read, nullptr)) return false;
        if (read == 0) return compared == size;
        if (read > size - compared || std::memcmp(buffer.data(), data + compared, read) != 0) return false;
        compared += read;
    }
}

std::vector<std::string> FileNamesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    FindHandle search(FindFirstFileW((WideFromText(folder) + L"\\*").c_str(), &found));
    if (!search) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(TextFromWide(found.cFileName));
    } while (FindNextFileW(search.get(), &found));
    return names;
}

void DeleteFileQuietly(const std::string& path) noexcept { DeleteFileW(WideFromText(path).c_str()); }
