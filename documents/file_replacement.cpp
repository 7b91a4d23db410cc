#include "file_replacement.h"

#include "exceptions.h"
#include "file_stream.h"
#include "file_system.h"
#include "kept_copy_name.h"
#include "local_time.h"
#include "patient_rename.h"
#include "process.h"
#include "temporary_name.h"

#include <optional>

namespace {

// Far more copies than any reader makes in one minute.
constexpr int kMostCopiesAMinute = 999;

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) { return path.substr(FolderOf(path).size()); }

// Written under a name of its own beside the real file; closed and deleted on
// every way out unless it became the real file.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& path)
        : path_(FolderOf(path) + TemporaryFileName(CurrentProcessId(), ++count_)), stream_(path_, path) {}
    ~TemporaryFile() {
        stream_.Close();
        if (!kept_) DeleteFileQuietly(path_);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    void Write(const std::byte* data, std::size_t size) {
        if (size > 0) stream_.WriteBuffer(data, size);
        stream_.Close();
    }
    const std::string& Path() const noexcept { return path_; }
    void Keep() noexcept { kept_ = true; }

private:
    static inline unsigned long count_ = 0;
    std::string path_;
    TFileStream stream_;
    bool kept_ = false;
};

// Renames the reader's file at `path` to the first free copy name; the copy's
// path, or EFCreateError when it cannot be renamed.
std::string KeepReadersCopy(const std::string& path, const TRenameBudget& budget) {
    const TLocalTime now = LocalTimeNow();
    for (int number = 1; number <= kMostCopiesAMinute; ++number) {
        const std::string copy = FolderOf(path) + KeptCopyName(NameOf(path), now, number);
        if (FileStatus(copy).exists) continue;
        switch (RenamePatiently(path, copy, budget)) {
            case TRenameError::None:
                return copy;
            case TRenameError::TargetExists:
                continue;  // taken between the look and the rename
            default:
                throw EFCreateError(path);
        }
    }
    throw EFCreateError(path);
}

}  // namespace

void WriteFileReplacing(const std::string& path, const std::byte* data, std::size_t size) {
    const TFileStatus present = FileStatus(path);
    if (present.folder) throw EFCreateError(path);
    if (present.exists && present.size == size && FileHolds(path, data, size)) return;

    TemporaryFile fresh(path);
    fresh.Write(data, size);
    const TRenameBudget budget;
    std::optional<std::string> kept;
    if (present.exists) kept = KeepReadersCopy(path, budget);
    if (RenamePatiently(fresh.Path(), path, budget) != TRenameError::None) {
        // The reader's file goes back under its own name, however long that takes.
        if (kept) RenamePatiently(*kept, path, TRenameBudget());
        throw EFCreateError(path);
    }
    fresh.Keep();
}
