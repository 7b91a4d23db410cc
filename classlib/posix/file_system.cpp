#include "file_system.h"

#include "descriptor.h"
#include "extensions.h"
#include "folder_native.h"
#include "office_lock.h"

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
// lets other users change it, and a folder with them, sticky bit or not,
// lets them take names in it.
constexpr mode_t kOthersWrite = S_IWGRP | S_IWOTH;

TOwner OwnerOf(uid_t user) noexcept {
    if (user == OwnUser()) return TOwner::Reader;
    return user == 0 ? TOwner::System : TOwner::Another;
}

TEntryKind KindOf(mode_t mode) noexcept {
    if (S_ISREG(mode)) return TEntryKind::File;
    if (S_ISDIR(mode)) return TEntryKind::Folder;
    return S_ISLNK(mode) ? TEntryKind::Link : TEntryKind::Other;
}

TEntryFacts FactsOf(const struct stat& status) noexcept {
    return {.kind = KindOf(status.st_mode),
            .owner = OwnerOf(status.st_uid),
            // A link's own mode means nothing: nobody can change where it leads.
            .othersMayChange = !S_ISLNK(status.st_mode) && (status.st_mode & kOthersWrite) != 0,
            .names = static_cast<std::uint64_t>(status.st_nlink)};
}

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

TFileIdentity IdentityOf(const struct stat& status) noexcept {
    return {.device = static_cast<std::uint64_t>(status.st_dev),
            .number = static_cast<std::uint64_t>(status.st_ino),
            .changed = static_cast<std::int64_t>(status.st_ctim.tv_sec) * 1'000'000'000 + status.st_ctim.tv_nsec};
}

TRenameError RenameErrorOf(int error) noexcept {
    if (error == EEXIST) return TRenameError::TargetExists;
    if (error == EACCES || error == EPERM) return TRenameError::AccessDenied;
    if (error == ENOENT) return TRenameError::SourceMissing;
    return TRenameError::Other;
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
    TDescriptor folder(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    if (folder && fstat(folder.Get(), &status) == 0) {
        facts_ = FactsOf(status);
        native_->folder = std::move(folder);
        return;
    }
    // A link, a file, nothing, or a folder that refuses to be opened: what
    // is there itself.
    if (lstat(path.c_str(), &status) == 0) facts_ = FactsOf(status);
}

bool TFolder::IsOpen() const noexcept { return native_ && native_->folder; }

bool TFolder::FollowLink() noexcept {
    if (!native_ || facts_.kind != TEntryKind::Link) return false;
    TDescriptor folder(open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat status {};
    if (!folder || fstat(folder.Get(), &status) != 0) return false;
    facts_ = FactsOf(status);
    native_->folder = std::move(folder);
    return true;
}

bool TFolder::CloseToOthers() noexcept {
    if (!IsOpen()) return false;
    const int folder = native_->folder.Get();
    struct stat status {};
    if (fstat(folder, &status) != 0) return false;
    const bool asked = fchmod(folder, status.st_mode & 07777 & ~kOthersWrite) == 0;
    // Read back: a file system that keeps no modes (vfat, some FUSE mounts)
    // may answer success and change nothing.
    if (fstat(folder, &status) == 0) facts_ = FactsOf(status);
    return asked;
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

void TFolder::RemoveFileIf(std::string_view name, bool (*mayRemove)(const TEntryFacts&)) const noexcept {
    try {
        const std::string file(name);
        struct stat status {};
        if (fstatat(native_->folder.Get(), file.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            mayRemove(FactsOf(status))) {
            unlinkat(native_->folder.Get(), file.c_str(), 0);
        }
    } catch (...) {
        // Out of memory for the name: the file stays.
    }
}

TOfficeLock TFolder::OfficeLock(std::string_view name) const noexcept {
    TOfficeLock lock;
    if (!IsOpen()) return lock;
    const int folder = native_->folder.Get();
    try {
        const std::string file = OfficeLockName(name);
        // Not followed, and not waited for: a link or a fifo under the name
        // is judged itself, and what is read is what was judged.
        const TDescriptor opened(openat(folder, file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat status {};
        if (opened ? fstat(opened.Get(), &status) != 0
                   : fstatat(folder, file.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            return lock;
        }
        lock.entry = FactsOf(status);
        lock.identity = IdentityOf(status);
        if (opened && S_ISREG(status.st_mode)) ReadOfficeLock(opened.Get(), lock);
    } catch (...) {
        lock = TOfficeLock{};
        lock.entry.kind = TEntryKind::Other;
    }
    return lock;
}

bool TFolder::RemoveOfficeLock(std::string_view name, const TOfficeLock& lock) const noexcept {
    if (!IsOpen()) return false;
    const int folder = native_->folder.Get();
    try {
        const std::string file = OfficeLockName(name);
        // Looked at again through the folder just before it goes: a
        // LibreOffice started since the judgement may have written a lock of
        // its own under the name, which must stay. POSIX deletes only by
        // name, so a lock written between this look and the unlink would
        // still go; nothing narrows that moment further.
        struct stat status {};
        if (fstatat(folder, file.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 || IdentityOf(status) != lock.identity) {
            return false;
        }
        return unlinkat(folder, file.c_str(), 0) == 0;
    } catch (...) {
        return false;  // out of memory for the name: the lock stays
    }
}

struct TFolderFile::TNative {
    // Open for reading where it could be (a regular file or a folder);
    // what is there is described by `status` either way.
    TDescriptor file;
    struct stat status {};
    TEntryFacts facts;
};

TFolderFile::TFolderFile(const TFolder& folder, std::string_view name) noexcept
    : native_(new (std::nothrow) TNative) {
    if (!native_ || !folder.IsOpen()) return;
    const int entries = folder.Native().folder.Get();
    try {
        const std::string file(name);
        // Not followed, and not waited for: a link or a fifo under the name is
        // looked at, never what it leads to.
        native_->file = TDescriptor(openat(entries, file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        const bool exists = native_->file ? fstat(native_->file.Get(), &native_->status) == 0
                                          : fstatat(entries, file.c_str(), &native_->status, AT_SYMLINK_NOFOLLOW) == 0;
        if (exists) native_->facts = FactsOf(native_->status);
    } catch (...) {
        native_->facts = {};
    }
}

TFolderFile::~TFolderFile() = default;

const TEntryFacts& TFolderFile::Facts() const noexcept {
    static const TEntryFacts nothing;
    return native_ ? native_->facts : nothing;
}

bool TFolderFile::Holds(const std::byte* data, std::size_t size) const noexcept {
    if (!native_ || !native_->file || native_->facts.kind != TEntryKind::File ||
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
