#include "file_system.h"

#include "descriptor.h"
#include "extensions.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder's listing, closed on every way out.
class Folder {
public:
    explicit Folder(DIR* folder) : folder_(folder) {}
    ~Folder() {
        if (folder_) closedir(folder_);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    DIR* get() const noexcept { return folder_; }

private:
    DIR* folder_;
};

}  // namespace

const char PathSeparator = '/';

bool CreateFolder(const std::string& path) noexcept { return mkdir(path.c_str(), 0777) == 0; }

TFileStatus FileStatus(const std::string& path) noexcept {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return {};
    // There is no read-only attribute: a file that no one may write is read-only.
    return {.exists = true,
            .folder = S_ISDIR(status.st_mode),
            .readOnly = (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0,
            .size = static_cast<std::uint64_t>(status.st_size)};
}

namespace {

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
bool IsOpenInOffice(const std::string& path) noexcept {
    const std::size_t slash = path.find_last_of(PathSeparator);
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string lock = folder + ".~lock." + path.substr(folder.size()) + "#";
    struct stat status {};
    return lstat(lock.c_str(), &status) == 0;
}

}  // namespace

TRenameError RenameFile(const std::string& from, const std::string& to, TRenamedFile file) noexcept {
    // A document open in the office application is held, as on Windows. This
    // process's own temporary file is never open there.
    if (file == TRenamedFile::Shared && IsOpenInOffice(from)) return TRenameError::SharingViolation;
    // POSIX's own rename() replaces what is at `to`; this one keeps it.
    if (RenameNoReplace(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str()) == 0) return TRenameError::None;
    if (errno != EINVAL && errno != ENOSYS) return RenameErrorOf(errno);
    // A system or file system without such a rename (ENOSYS; NFS answers
    // EINVAL). A second name made with link() fails as well when `to` exists,
    // but removing the first name after it is safe only for a file no one
    // else saves: a save that landed under a document's name in between would
    // be deleted with it.
    if (file != TRenamedFile::Own) return TRenameError::Unsupported;
    if (link(from.c_str(), to.c_str()) != 0) return RenameErrorOf(errno);
    // Where the first name stays, both name the same file; the next start
    // removes this process's temporary names.
    unlink(from.c_str());
    return TRenameError::None;
}

void SyncFolder(const std::string& folder) noexcept {
    const TDescriptor entries(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (entries) fsync(entries.Get());
}

bool FileHolds(const std::string& path, const std::byte* data, std::size_t size) noexcept {
    const TDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file) return false;
    constexpr std::size_t kChunk = 64 * 1024;
    std::byte buffer[kChunk];
    std::size_t compared = 0;
    for (;;) {
        const ssize_t count = read(file.Get(), buffer, kChunk);
        if (count < 0) return false;
        const auto read = static_cast<std::size_t>(count);
        if (read == 0) return compared == size;
        if (read > size - compared || std::memcmp(buffer, data + compared, read) != 0) return false;
        compared += read;
    }
}

std::vector<std::string> FileNamesIn(const std::string& folder) {
    std::vector<std::string> names;
    const Folder listing(opendir(folder.c_str()));
    if (!listing.get()) return names;
    while (const dirent* entry = readdir(listing.get())) {
        struct stat status {};
        if (fstatat(dirfd(listing.get()), entry->d_name, &status, 0) == 0 && S_ISREG(status.st_mode)) {
            names.emplace_back(entry->d_name);
        }
    }
    return names;
}

void DeleteFileQuietly(const std::string& path) noexcept { unlink(path.c_str()); }
