#include "file_system.h"

#include "descriptor.h"
#include "extensions.h"
#include "folder_native.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

const char PathSeparator = '/';

namespace {

// The user this program runs as, asked once: a system call each time costs
// more than the rest of a look at an unchanged document.
uid_t OwnUser() noexcept {
    static const uid_t user = geteuid();
    return user;
}

// Write bits of the group and of others: a folder or a file that has them
// (and no sticky bit) lets other users change what is in it.
constexpr mode_t kOthersWrite = S_IWGRP | S_IWOTH;

// The folder's listing, on a descriptor of its own; closed on every way out.
class Listing {
public:
    explicit Listing(int folder) : listing_(nullptr) {
        const int descriptor = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor >= 0 && !(listing_ = fdopendir(descriptor))) close(descriptor);
    }
    ~Listing() {
        if (listing_) closedir(listing_);
    }
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;
    DIR* get() const noexcept { return listing_; }

private:
    DIR* listing_;
};

// Opens the folder at `path`; a symbolic link there only when the user made
// it (nobody else may then have chosen where it leads).
TDescriptor OpenFolder(const std::string& path) {
    TDescriptor folder(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder) return folder;
    // Refused for a link there (ELOOP, or ENOTDIR alongside O_DIRECTORY):
    // whose link it is decides.
    struct stat link {};
    if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode) || link.st_uid != OwnUser()) return folder;
    return TDescriptor(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// Whether what is at `path` (not followed) belongs to another user.
bool IsAnotherUsers(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 && status.st_uid != OwnUser();
}

TRenameError RenameErrorOf(int error) noexcept {
    if (error == EEXIST) return TRenameError::TargetExists;
    if (error == EACCES || error == EPERM) return TRenameError::AccessDenied;
    if (error == ENOENT) return TRenameError::SourceMissing;
    return TRenameError::Other;
}

// LibreOffice marks a document it has open with a lock file beside it,
// ".~lock.<name>#", on every system it runs on. A POSIX system has no sharing
// modes to refuse a rename of it: the office application would go on showing
// the renamed file under its old window.
bool IsOpenInOffice(int folder, std::string_view name) noexcept {
    try {
        const std::string lock = ".~lock." + std::string(name) + "#";
        struct stat status {};
        return fstatat(folder, lock.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
    } catch (...) {
        return true;  // out of memory for the name: held, as the safe answer
    }
}

}  // namespace

TFolder::TFolder(const std::string& path, bool make) noexcept : native_(new (std::nothrow) TNative) {
    try {
        path_ = path;
    } catch (...) {
        return;
    }
    if (!native_) return;
    // Only the user may write in it: a umask takes bits away, never adds them.
    if (make) mkdir(path.c_str(), 0755);
    TDescriptor folder = OpenFolder(path);
    struct stat status {};
    if (!folder || fstat(folder.Get(), &status) != 0) {
        if (IsAnotherUsers(path)) state_ = TState::Another;
        return;
    }
    if (status.st_uid != OwnUser()) {
        state_ = TState::Another;
        return;
    }
    // Others who may write in it could swap a document for their own between
    // its move-in and the application's read; the sticky bit keeps them from
    // renaming or deleting the user's files.
    if ((status.st_mode & kOthersWrite) && !(status.st_mode & S_ISVTX) &&
        fchmod(folder.Get(), status.st_mode & 07777 & ~kOthersWrite) != 0) {
        state_ = TState::Another;
        return;
    }
    native_->folder = std::move(folder);
    state_ = TState::Open;
}

TFolder::~TFolder() = default;

std::string TFolder::PathOf(std::string_view name) const { return path_ + PathSeparator + std::string(name); }

TFileStatus TFolder::Status(std::string_view name) const noexcept {
    struct stat status {};
    try {
        if (fstatat(native_->folder.Get(), std::string(name).c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) return {};
    } catch (...) {
        return {};
    }
    // There is no read-only attribute: a file that no one may write is read-only.
    return {.exists = true,
            .folder = S_ISDIR(status.st_mode),
            .readOnly = (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0,
            .size = static_cast<std::uint64_t>(status.st_size)};
}

TRenameError TFolder::Rename(std::string_view from, std::string_view to, TRenamedFile file) const noexcept {
    const int folder = native_->folder.Get();
    // A document open in the office application is held, as on Windows. This
    // process's own temporary file is never open there.
    if (file == TRenamedFile::Shared && IsOpenInOffice(folder, from)) return TRenameError::SharingViolation;
    std::string fromName, toName;
    try {
        fromName = from;
        toName = to;
    } catch (...) {
        return TRenameError::Other;
    }
    // POSIX's own rename() replaces what is at `to`; this one keeps it.
    if (RenameNoReplace(folder, fromName.c_str(), folder, toName.c_str()) == 0) return TRenameError::None;
    if (errno != EINVAL && errno != ENOSYS) return RenameErrorOf(errno);
    // A system or file system without such a rename (ENOSYS; NFS answers
    // EINVAL). A second name made with link() fails as well when `to` exists,
    // but removing the first name after it is safe only for a file no one
    // else saves: a save that landed under a document's name in between would
    // be deleted with it.
    if (file != TRenamedFile::Own) return TRenameError::Unsupported;
    if (linkat(folder, fromName.c_str(), folder, toName.c_str(), 0) != 0) return RenameErrorOf(errno);
    // Where the first name stays, both name the same file; the next start
    // removes this process's temporary names.
    unlinkat(folder, fromName.c_str(), 0);
    return TRenameError::None;
}

void TFolder::Sync() const noexcept { fsync(native_->folder.Get()); }

std::vector<std::string> TFolder::FileNames() const {
    std::vector<std::string> names;
    const Listing listing(native_->folder.Get());
    if (!listing.get()) return names;
    while (const dirent* entry = readdir(listing.get())) {
        struct stat status {};
        if (fstatat(native_->folder.Get(), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode)) {
            names.emplace_back(entry->d_name);
        }
    }
    return names;
}

void TFolder::RemoveOwnFile(std::string_view name) const noexcept {
    try {
        const std::string file(name);
        struct stat status {};
        if (fstatat(native_->folder.Get(), file.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            status.st_uid == OwnUser()) {
            unlinkat(native_->folder.Get(), file.c_str(), 0);
        }
    } catch (...) {
        // Out of memory for the name: the file stays.
    }
}

struct TFolderFile::TNative {
    // Open for reading where it could be (a regular file or a folder);
    // what is there is described by `status` either way.
    TDescriptor file;
    bool exists = false;
    struct stat status {};
};

TFolderFile::TFolderFile(const TFolder& folder, std::string_view name) noexcept
    : native_(new (std::nothrow) TNative) {
    if (!native_ || folder.State() != TFolder::TState::Open) return;
    const int entries = folder.Native().folder.Get();
    try {
        const std::string file(name);
        // Not followed, and not waited for: a link or a fifo under the name is
        // looked at, never what it leads to.
        native_->file = TDescriptor(openat(entries, file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        native_->exists = native_->file ? fstat(native_->file.Get(), &native_->status) == 0
                                        : fstatat(entries, file.c_str(), &native_->status, AT_SYMLINK_NOFOLLOW) == 0;
    } catch (...) {
        native_->exists = false;
    }
}

TFolderFile::~TFolderFile() = default;

bool TFolderFile::Exists() const noexcept { return native_ && native_->exists; }

bool TFolderFile::IsFolder() const noexcept { return Exists() && S_ISDIR(native_->status.st_mode); }

bool TFolderFile::IsOwn() const noexcept { return Exists() && native_->status.st_uid == OwnUser(); }

bool TFolderFile::Holds(const std::byte* data, std::size_t size) const noexcept {
    if (!Exists() || !native_->file || !S_ISREG(native_->status.st_mode) ||
        static_cast<std::uint64_t>(native_->status.st_size) != size) {
        return false;
    }
    // Each read costs a system call, which costs more than the copy: a
    // document comes in one read, up to a size no document nears, and in
    // small pieces only when memory is short.
    constexpr std::size_t kMostAtOnce = 4 * 1024 * 1024;
    constexpr std::size_t kSmallPiece = 16 * 1024;
    std::byte small[kSmallPiece];
    std::size_t piece = std::min(size, kMostAtOnce);
    const std::unique_ptr<std::byte[]> large(piece > kSmallPiece ? new (std::nothrow) std::byte[piece] : nullptr);
    std::byte* buffer = large ? large.get() : small;
    if (!large) piece = std::min(piece, kSmallPiece);
    std::size_t compared = 0;
    while (compared < size) {
        const ssize_t count =
            pread(native_->file.Get(), buffer, std::min(piece, size - compared), static_cast<off_t>(compared));
        if (count <= 0) return false;
        const auto read = static_cast<std::size_t>(count);
        if (std::memcmp(buffer, data + compared, read) != 0) return false;
        compared += read;
    }
    return true;
}

bool TFolderFile::MakePrivate() noexcept {
    if (!IsOwn() || !native_->file) return false;
    const mode_t mode = native_->status.st_mode & 07777;
    if (!(mode & kOthersWrite)) return true;
    if (fchmod(native_->file.Get(), mode & ~kOthersWrite) != 0) return false;
    native_->status.st_mode &= ~kOthersWrite;
    return true;
}
