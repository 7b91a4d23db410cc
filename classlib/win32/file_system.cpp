#include "file_system.h"

#include "folder_native.h"
#include "private_security.h"
#include "scoped_handle.h"
#include "text.h"

#include <windows.h>

#include <cstring>
#include <new>
#include <vector>

const char PathSeparator = '\\';

namespace {

// Read access makes a handle's share mode count: without FILE_SHARE_DELETE,
// nobody may rename or delete what it has open (a new file may not take its
// name either) until it is closed. Writers there already may stay.
constexpr DWORD kShareAllButDelete = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr DWORD kShareAll = kShareAllButDelete | FILE_SHARE_DELETE;

// The folder object at `path`, or the link there itself; with WRITE_DAC
// where that is granted, to close it to others.
FileHandle OpenFolderObject(const std::wstring& path, bool followLink) {
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    constexpr DWORD kLook = READ_CONTROL | FILE_READ_ATTRIBUTES | FILE_LIST_DIRECTORY | FILE_TRAVERSE;
    FileHandle changeable(
        CreateFileW(path.c_str(), kLook | WRITE_DAC, kShareAllButDelete, nullptr, OPEN_EXISTING, flags, nullptr));
    if (changeable || GetLastError() != ERROR_ACCESS_DENIED) return changeable;
    return FileHandle(CreateFileW(path.c_str(), kLook, kShareAllButDelete, nullptr, OPEN_EXISTING, flags, nullptr));
}

// The path by which the system reaches an open object, in the form the
// program names paths in ("C:\...", "\\server\share\...").
std::string FinalPathOf(HANDLE object) {
    wchar_t buffer[MAX_PATH * 2];
    const DWORD length =
        GetFinalPathNameByHandleW(object, buffer, MAX_PATH * 2, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0 || length >= MAX_PATH * 2) return {};
    std::wstring path(buffer, length);
    if (path.starts_with(L"\\\\?\\UNC\\")) return TextFromWide(L"\\" + path.substr(7));
    if (path.starts_with(L"\\\\?\\")) return TextFromWide(path.substr(4));
    return TextFromWide(path);
}

bool IsFolder(const BY_HANDLE_FILE_INFORMATION& information) {
    return information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
}

// What an open object is, read through its handle (opened with READ_CONTROL).
TEntryFacts FactsOf(HANDLE object, const BY_HANDLE_FILE_INFORMATION& information) noexcept {
    const TSecurityFacts security = SecurityFactsOf(object);
    TEntryKind kind = TEntryKind::File;
    if (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        kind = TEntryKind::Link;
    } else if (IsFolder(information)) {
        kind = TEntryKind::Folder;
    }
    return {.kind = kind,
            .owner = security.owner,
            .othersMayChange = security.othersMayChange,
            .names = information.nNumberOfLinks};
}

// Something there that cannot be opened even to see who owns it.
TEntryFacts UnreadableFacts(const std::wstring& path) noexcept {
    TEntryFacts facts;
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) facts.kind = TEntryKind::Other;
    return facts;
}

TRenameError RenameErrorOf(DWORD error) noexcept {
    switch (error) {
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

}  // namespace

TFolder::TFolder(const std::string& path, bool make) noexcept {
    try {
        path_ = path;
        const std::wstring wide = WideFromText(path);
        if (make) {
            TPrivateSecurity security(true);
            if (security.Attributes()) CreateDirectoryW(wide.c_str(), security.Attributes());
        }
        FileHandle named = OpenFolderObject(wide, false);
        BY_HANDLE_FILE_INFORMATION information{};
        if (!named || !GetFileInformationByHandle(named.get(), &information)) {
            facts_ = UnreadableFacts(wide);
            return;
        }
        facts_ = FactsOf(named.get(), information);
        // Held until the object lives no longer, or the link is followed:
        // nobody can rename, delete or replace it meanwhile.
        native_.reset(new TNative{std::move(named)});
    } catch (...) {
        // Out of memory for a path: nothing is used.
        facts_ = {};
        native_.reset();
    }
}

bool TFolder::IsOpen() const noexcept { return native_ && facts_.kind == TEntryKind::Folder; }

// A junction or a symbolic link is used by where it leads, so that the link,
// changed later, cannot lead the shell elsewhere.
bool TFolder::FollowLink() noexcept {
    if (!native_ || facts_.kind != TEntryKind::Link) return false;
    try {
        FileHandle target = OpenFolderObject(WideFromText(path_), true);
        BY_HANDLE_FILE_INFORMATION information{};
        if (!target || !GetFileInformationByHandle(target.get(), &information) || !IsFolder(information)) return false;
        std::string leadsTo = FinalPathOf(target.get());
        if (leadsTo.empty()) return false;
        facts_ = FactsOf(target.get(), information);
        native_.reset(new TNative{std::move(target)});
        path_ = std::move(leadsTo);
        return true;
    } catch (...) {
        return false;
    }
}

bool TFolder::CloseToOthers() noexcept {
    if (!IsOpen()) return false;
    const bool asked = SetPrivateFolderSecurity(native_->folder.get());
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileInformationByHandle(native_->folder.get(), &information)) {
        facts_ = FactsOf(native_->folder.get(), information);
    }
    return asked;
}

TFolder::~TFolder() = default;

std::string TFolder::PathOf(std::string_view name) const { return path_ + PathSeparator + std::string(name); }

TFileStatus TFolder::Status(std::string_view name) const noexcept {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    try {
        if (!GetFileAttributesExW(WideFromText(PathOf(name)).c_str(), GetFileExInfoStandard, &data)) return {};
    } catch (...) {
        return {};
    }
    return {.exists = true,
            .folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
            .readOnly = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0,
            .size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow};
}

TRenameError TFolder::Rename(std::string_view from, std::string_view to, TRenamedFile) const noexcept {
    try {
        // MOVEFILE_WRITE_THROUGH makes Windows flush the rename before
        // returning (Wine ignores it). Without MOVEFILE_REPLACE_EXISTING
        // nothing at `to` is lost, on every file system Windows writes to.
        if (MoveFileExW(WideFromText(PathOf(from)).c_str(), WideFromText(PathOf(to)).c_str(),
                        MOVEFILE_WRITE_THROUGH)) {
            return TRenameError::None;
        }
        return RenameErrorOf(GetLastError());
    } catch (...) {
        return TRenameError::Other;
    }
}

// A rename written through (Rename) is on the disk when it returns; a folder
// cannot be flushed by itself.
void TFolder::Sync() const noexcept {}

std::vector<std::string> TFolder::FileNames() const {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    FindHandle search(FindFirstFileW((WideFromText(path_) + L"\\*").c_str(), &found));
    if (!search) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(TextFromWide(found.cFileName));
    } while (FindNextFileW(search.get(), &found));
    return names;
}

void TFolder::RemoveFileIf(std::string_view name, bool (*mayRemove)(const TEntryFacts&)) const noexcept {
    try {
        // What it is is read through the handle that deletes: the file
        // judged is the file deleted.
        const FileHandle file(CreateFileW(WideFromText(PathOf(name)).c_str(),
                                          DELETE | READ_CONTROL | FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        BY_HANDLE_FILE_INFORMATION information{};
        if (!file || !GetFileInformationByHandle(file.get(), &information) ||
            !mayRemove(FactsOf(file.get(), information))) {
            return;
        }
        FILE_DISPOSITION_INFO disposition{TRUE};
        SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition, sizeof disposition);
    } catch (...) {
        // Out of memory for the path: the file stays.
    }
}

// An open document is held by its sharing modes: there is no lock file to
// judge.
TOfficeLock TFolder::OfficeLock(std::string_view) const noexcept { return {}; }

bool TFolder::RemoveOfficeLock(std::string_view, const TOfficeLock&) const noexcept { return false; }

struct TFolderFile::TNative {
    // Open for reading where it could be; only to read its owner and
    // attributes where it is held open without sharing.
    FileHandle file;
    bool readable = false;
    BY_HANDLE_FILE_INFORMATION information{};
    TEntryFacts facts;
};

TFolderFile::TFolderFile(const TFolder& folder, std::string_view name) noexcept {
    if (!folder.IsOpen()) return;
    try {
        const std::wstring path = WideFromText(folder.PathOf(name));
        // A link under the name is looked at itself, never followed.
        constexpr DWORD kFlags = FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_SEQUENTIAL_SCAN;
        FileHandle readable(CreateFileW(path.c_str(), GENERIC_READ | READ_CONTROL, kShareAllButDelete, nullptr,
                                        OPEN_EXISTING, kFlags, nullptr));
        const DWORD error = readable ? ERROR_SUCCESS : GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            native_.reset(new TNative{FileHandle(INVALID_HANDLE_VALUE)});
            return;
        }
        const bool read = static_cast<bool>(readable);
        native_.reset(new TNative{
            read ? std::move(readable)
                 : FileHandle(CreateFileW(path.c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                          OPEN_EXISTING, kFlags, nullptr))});
        native_->readable = read;
        if (!native_->file || !GetFileInformationByHandle(native_->file.get(), &native_->information)) {
            native_->facts = UnreadableFacts(path);
        } else {
            native_->facts = FactsOf(native_->file.get(), native_->information);
        }
    } catch (...) {
        native_.reset();
    }
}

TFolderFile::~TFolderFile() = default;

const TEntryFacts& TFolderFile::Facts() const noexcept {
    static const TEntryFacts nothing;
    return native_ ? native_->facts : nothing;
}

bool TFolderFile::Holds(const std::byte* data, std::size_t size) const noexcept {
    if (!native_ || !native_->readable || native_->facts.kind != TEntryKind::File) return false;
    const std::uint64_t fileSize =
        (static_cast<std::uint64_t>(native_->information.nFileSizeHigh) << 32) | native_->information.nFileSizeLow;
    if (fileSize != size) return false;
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(native_->file.get(), start, nullptr, FILE_BEGIN)) return false;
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
        if (!ReadFile(native_->file.get(), buffer.data(), kChunk, &read, nullptr)) return false;
        if (read == 0) return compared == size;
        if (read > size - compared || std::memcmp(buffer.data(), data + compared, read) != 0) return false;
        compared += read;
    }
}
