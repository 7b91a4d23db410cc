#include "file_replacement.h"

#include "exceptions.h"
#include "file_stream.h"
#include "file_system.h"
#include "folder_lock.h"
#include "kept_copy_name.h"
#include "local_time.h"
#include "patient_rename.h"
#include "process.h"
#include "temporary_name.h"

#include <optional>
#include <utility>

namespace {

// Far more copies than any reader makes in one minute.
constexpr int kMostCopiesAMinute = 999;

// Longer than another copy of the program takes for one export at worst
// (the rename budget, and as much again for a reader's file to go back).
constexpr int kFolderLockWait = 2500;

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of(PathSeparator);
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

    // On the disk before it is closed: moved into place, it holds the whole
    // document even after a power cut.
    void Write(const std::byte* data, std::size_t size) {
        if (size > 0) stream_.WriteBuffer(data, size);
        stream_.FlushAndClose();
    }
    const std::string& Path() const noexcept { return path_; }
    void Keep() noexcept { kept_ = true; }

private:
    static inline unsigned long count_ = 0;
    std::string path_;
    TFileStream stream_;
    bool kept_ = false;
};

// The folder's names go to the disk on every way out, after the renames.
class FolderSync {
public:
    explicit FolderSync(std::string folder) : folder_(std::move(folder)) {}
    ~FolderSync() { SyncFolder(folder_); }
    FolderSync(const FolderSync&) = delete;
    FolderSync& operator=(const FolderSync&) = delete;

private:
    std::string folder_;
};

// What the name holds when looked at.
enum class TFound { Nothing, TheDocument, OtherBytes };

TFound Look(const std::string& path, const std::byte* data, std::size_t size) {
    const TFileStatus present = FileStatus(path);
    if (present.folder) throw EFCreateError(path);
    if (!present.exists) return TFound::Nothing;
    // Sizes first: the file is read only when they agree.
    return present.size == size && FileHolds(path, data, size) ? TFound::TheDocument : TFound::OtherBytes;
}

// Renames the file at `path` to the first free copy name; the copy's path,
// nothing when no file has the name any more (another copy of the program
// kept it first), or EFCreateError when it cannot be renamed.
std::optional<std::string> KeepReadersCopy(const std::string& path, const TRenameBudget& budget) {
    const TLocalTime now = LocalTimeNow();
    for (int number = 1; number <= kMostCopiesAMinute; ++number) {
        const std::string copy = FolderOf(path) + KeptCopyName(NameOf(path), now, number);
        if (FileStatus(copy).exists) continue;
        switch (RenamePatiently(path, copy, TRenamedFile::Shared, budget)) {
            case TRenameError::None:
                return copy;
            case TRenameError::TargetExists:
                continue;  // taken between the look and the rename
            case TRenameError::SourceMissing:
                return std::nullopt;
            default:
                throw EFCreateError(path);
        }
    }
    throw EFCreateError(path);
}

}  // namespace

void WriteFileReplacing(const std::string& path, const std::byte* data, std::size_t size) {
    const TFolderLock lock(FolderOf(path), kFolderLockWait);
    TFound found = Look(path, data, size);
    if (found == TFound::TheDocument) return;

    TemporaryFile fresh(path);
    fresh.Write(data, size);
    const FolderSync sync(FolderOf(path));
    const TRenameBudget budget;
    // The reader's file, under the copy name this click gave it.
    std::optional<std::string> kept;
    // The click gives up once the budget is spent: the reader's file goes
    // back to its name, or stays under its copy name when it cannot.
    auto giveUp = [&] {
        if (kept) RenameBackPatiently(*kept, path, TRenameBudget());
        throw EFCreateError(path);
    };
    // Another copy of the program, or the reader's office application, may
    // change the folder between a look and the step taken on it: a step that
    // finds it changed looks again and goes on from what is there now.
    for (;; found = Look(path, data, size)) {
        if (found == TFound::TheDocument) return;
        if (found == TFound::OtherBytes) {
            const std::optional<std::string> copy = KeepReadersCopy(path, budget);
            if (!copy) {
                if (budget.Spent()) giveUp();
                continue;
            }
            if (FileHolds(*copy, data, size)) {
                // Another program's fresh document, moved in after the look:
                // it goes back, or, where the name is taken again, it goes.
                if (RenameFile(*copy, path, TRenamedFile::Shared) != TRenameError::None) DeleteFileQuietly(*copy);
                if (budget.Spent()) giveUp();
                continue;
            }
            kept = copy;
        }
        const TRenameError moved = RenamePatiently(fresh.Path(), path, TRenamedFile::Own, budget);
        if (moved == TRenameError::None) {
            fresh.Keep();
            return;
        }
        if (moved != TRenameError::TargetExists || budget.Spent()) giveUp();
    }
}
