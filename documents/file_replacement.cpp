#include "file_replacement.h"

#include "exceptions.h"
#include "file_rules.h"
#include "file_stream.h"
#include "file_system.h"
#include "folder_lock.h"
#include "kept_copy_name.h"
#include "local_time.h"
#include "patient_rename.h"
#include "process.h"
#include "temporary_name.h"

#include <optional>

namespace {

// Far more copies than any reader makes in one minute.
constexpr int kMostCopiesAMinute = 999;

// Longer than another copy of the program takes for one export at worst
// (the rename budget, and as much again for a reader's file to go back).
constexpr int kFolderLockWait = 2500;

// Written under a name of its own beside the real file; closed and deleted on
// every way out unless it became the real file.
class TemporaryFile {
public:
    TemporaryFile(const TFolder& folder, const std::string& reportedName)
        : folder_(folder),
          name_(TemporaryFileName(CurrentProcessId(), ++count_)),
          stream_(folder, name_, reportedName) {}
    ~TemporaryFile() {
        stream_.Close();
        if (!kept_) folder_.RemoveFileIf(name_, MayRemove);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // On the disk before it is closed: moved into place, it holds the whole
    // document even after a power cut.
    void Write(const std::byte* data, std::size_t size) {
        if (size > 0) stream_.WriteBuffer({data, size});
        stream_.FlushAndClose();
    }
    const std::string& Name() const noexcept { return name_; }
    void Keep() noexcept { kept_ = true; }

private:
    static inline unsigned long count_ = 0;
    const TFolder& folder_;
    std::string name_;
    TFileStream stream_;
    bool kept_ = false;
};

// The folder's names go to the disk on every way out, after the renames.
class FolderSync {
public:
    explicit FolderSync(const TFolder& folder) : folder_(folder) {}
    ~FolderSync() { folder_.Sync(); }
    FolderSync(const FolderSync&) = delete;
    FolderSync& operator=(const FolderSync&) = delete;

private:
    const TFolder& folder_;
};

// What the name holds when looked at.
enum class TFound {
    Nothing,
    // The document's bytes, the reader's alone: opened as it is.
    TheDocument,
    // The document's bytes in a file that others could have opened for
    // writing, or that has another name: replaced by a fresh file.
    TheDocumentOpenToOthers,
    // A trusted owner's file (or link) with other bytes: kept under its
    // copy name.
    ReadersFile,
    // Another user's file, folder or link: left as it is, and the document
    // goes elsewhere.
    AnotherUsers
};

// The owner, the bytes and who else may change them are read through the
// file's own handle.
TFound Look(const TFolder& folder, const std::string& name, const std::byte* data, std::size_t size) {
    const TFolderFile file(folder, name);
    const TEntryFacts& facts = file.Facts();
    if (facts.kind == TEntryKind::Nothing) return TFound::Nothing;
    if (!IsTrustedOwner(facts.owner)) return TFound::AnotherUsers;
    if (facts.kind == TEntryKind::Folder) throw EFCreateError(folder.PathOf(name));
    if (!file.Holds(data, size)) return TFound::ReadersFile;
    return IsReadersAlone(facts) ? TFound::TheDocument : TFound::TheDocumentOpenToOthers;
}

// The document's bytes, the reader's alone: what a copy of the program moves
// in. Closed again at once, so that it can be renamed.
bool IsFreshDocument(const TFolder& folder, const std::string& name, const std::byte* data, std::size_t size) {
    const TFolderFile file(folder, name);
    return file.Holds(data, size) && IsReadersAlone(file.Facts());
}

// A copy that holds just the document (the one set aside because others
// could change it) is not the reader's work: it goes, unless someone changed
// it meanwhile.
void RemoveIfTheDocument(const TFolder& folder, const std::optional<std::string>& copy, const std::byte* data,
                         std::size_t size) {
    if (copy && TFolderFile(folder, *copy).Holds(data, size)) folder.RemoveFileIf(*copy, MayRemove);
}

// Renames the file `name` to the first free copy name; the copy's name,
// nothing when no file has the name any more (another copy of the program
// kept it first), or EFCreateError when it cannot be renamed.
std::optional<std::string> KeepReadersCopy(const TFolder& folder, const std::string& name,
                                           const TRenameBudget& budget) {
    const TLocalTime now = LocalTimeNow();
    for (int number = 1; number <= kMostCopiesAMinute; ++number) {
        const std::string copy = KeptCopyName(name, now, number);
        if (folder.Status(copy).exists) continue;
        switch (RenamePatiently(folder, name, copy, TRenamedFile::Shared, budget)) {
            case TRenameError::None:
                return copy;
            case TRenameError::TargetExists:
                continue;  // taken between the look and the rename
            case TRenameError::SourceMissing:
                return std::nullopt;
            default:
                throw EFCreateError(folder.PathOf(name));
        }
    }
    throw EFCreateError(folder.PathOf(name));
}

}  // namespace

bool WriteFileReplacing(const TFolder& folder, const std::string& name, const std::byte* data, std::size_t size) {
    // The document already there, whole, is all an unchanged click needs,
    // and no other copy's half-done work can look like it: the lock is taken
    // only for a change.
    TFound found = Look(folder, name, data, size);
    if (found == TFound::TheDocument) return true;
    const TFolderLock lock(folder, kFolderLockWait);
    found = Look(folder, name, data, size);
    if (found == TFound::TheDocument) return true;
    if (found == TFound::AnotherUsers) return false;

    const std::string path = folder.PathOf(name);
    std::optional<TemporaryFile> fresh;
    try {
        fresh.emplace(folder, path);
    } catch (const EFCreateError&) {
        // The folder takes no new file (the reader may not write there,
        // read-only media): the document belongs elsewhere.
        return false;
    }
    fresh->Write(data, size);
    const FolderSync sync(folder);
    const TRenameBudget budget;
    // The reader's file, under the copy name this click gave it.
    std::optional<std::string> kept;
    // The click gives up once the budget is spent: the reader's file goes
    // back to its name, or stays under its copy name when it cannot.
    auto giveUp = [&] {
        if (kept) RenameBackPatiently(folder, *kept, name, TRenameBudget());
        throw EFCreateError(path);
    };
    // Another copy of the program, or the reader's office application, may
    // change the folder between a look and the step taken on it: a step that
    // finds it changed looks again and goes on from what is there now.
    for (;; found = Look(folder, name, data, size)) {
        if (found == TFound::TheDocument) {
            RemoveIfTheDocument(folder, kept, data, size);
            return true;
        }
        // Only the reader's programs write in the folder once it is open;
        // another user's file found now came from outside the program.
        if (found == TFound::AnotherUsers) giveUp();
        if (found == TFound::ReadersFile || found == TFound::TheDocumentOpenToOthers) {
            const std::optional<std::string> copy = KeepReadersCopy(folder, name, budget);
            if (!copy) {
                if (budget.Spent()) giveUp();
                continue;
            }
            if (IsFreshDocument(folder, *copy, data, size)) {
                // Another program's fresh document, moved in after the look:
                // it goes back, or, where the name is taken again, it goes.
                if (RenameUnlessHeld(folder, *copy, name, TRenamedFile::Shared) != TRenameError::None) {
                    folder.RemoveFileIf(*copy, MayRemove);
                }
                if (budget.Spent()) giveUp();
                continue;
            }
            kept = copy;
        }
        const TRenameError moved = RenamePatiently(folder, fresh->Name(), name, TRenamedFile::Own, budget);
        if (moved == TRenameError::None) {
            fresh->Keep();
            RemoveIfTheDocument(folder, kept, data, size);
            return true;
        }
        if (moved != TRenameError::TargetExists || budget.Spent()) giveUp();
    }
}
