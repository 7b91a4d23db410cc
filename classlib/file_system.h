#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The few file-system operations the export needs besides writing a file,
// all on one folder of the user's own that is held open while they run: it
// cannot be swapped for another meanwhile, and each name is looked up in it.
// Paths and names are the program's UTF-8 text.

// The character between a folder and a name in a path.
extern const char PathSeparator;

// The folder `name` where the platform's users find a program's files: at the
// root of drive C: on Windows, in the home folder on Linux.
std::string UserFolderPath(std::string_view name);

// The folder `name` in a place that is the user's alone, for when the one
// above belongs to someone else: in the user's Documents on Windows (wherever
// the user keeps them); none on Linux, where the home folder is the user's
// own already.
std::optional<std::string> PrivateUserFolderPath(std::string_view name);

// What is under a name now.
struct TFileStatus {
    bool exists = false;
    bool folder = false;
    bool readOnly = false;
    std::uint64_t size = 0;
};

// Why a rename failed, as far as deciding what to do next goes: try again,
// look at the folder again, or give up. SourceMissing: nothing has the name
// `from` (any more). Unsupported: the file system cannot rename without
// replacing what has the name `to` (NFS), and the file may not be renamed
// another way.
enum class TRenameError {
    None,
    SharingViolation,
    LockViolation,
    AccessDenied,
    TargetExists,
    SourceMissing,
    Unsupported,
    Other
};

// Whose file a rename moves: one that other programs may save anew under its
// name at any moment (a document), or one that this process wrote and no one
// else changes (its own temporary file).
enum class TRenamedFile { Shared, Own };

// A folder of the user's own, open for as long as the object lives. Another
// user's folder is never used: only the user (on Windows also the system and
// the administrators) may own it, or a link to it, and only they may write in
// it once it is open (see TFolder::Open).
class TFolder {
public:
    enum class TState {
        Open,     // the user's own, and theirs alone
        Another,  // someone else's, or the user's but not theirs to guard
        Unusable  // nothing there that can be made or opened (a file, no drive, refused)
    };

    // Opens the folder at `path`; when `make` says so, a missing one is made
    // first, the user's alone. A folder that others may write in is made the
    // user's alone (Windows: a protected ACL for the user, the system and the
    // administrators; Linux: without group and others' write bits, unless it
    // has the sticky bit). A link is followed only when the user made it.
    TFolder(const std::string& path, bool make) noexcept;
    ~TFolder();
    TFolder(const TFolder&) = delete;
    TFolder& operator=(const TFolder&) = delete;

    TState State() const noexcept { return state_; }
    // As it was opened: the path given, or, on Windows, where the user's
    // own link leads.
    const std::string& Path() const noexcept { return path_; }
    std::string PathOf(std::string_view name) const;

    // The rest needs an open folder.
    TFileStatus Status(std::string_view name) const noexcept;
    // Gives `from` the name `to`; never replaces a file that has that name.
    // Where the file system has no such rename, only an Own file is renamed:
    // it gets the second name first and loses the first after, which would
    // lose a save that landed under the first name in between.
    TRenameError Rename(std::string_view from, std::string_view to, TRenamedFile file) const noexcept;
    // Has the system write the folder's own entries (the names its files
    // have) to the disk, so that renames in it survive a power cut. Reports
    // nothing.
    void Sync() const noexcept;
    // The names of the files (not folders) directly in the folder.
    std::vector<std::string> FileNames() const;
    // Deletes the file `name` when it is the user's own (on Windows also the
    // system's or the administrators'); anything else stays. Reports nothing.
    void RemoveOwnFile(std::string_view name) const noexcept;

    // The open folder, defined by each platform for its files and locks.
    struct TNative;
    const TNative& Native() const noexcept { return *native_; }

private:
    std::string path_;
    TState state_ = TState::Unusable;
    std::unique_ptr<TNative> native_;
};

// A file of an open folder, opened to be looked at: its owner and bytes are
// those of the file it then acts on, which nobody can rename, delete or
// replace while it is open. Other programs may keep it open meanwhile, for
// reading and writing (an office application showing it).
class TFolderFile {
public:
    TFolderFile(const TFolder& folder, std::string_view name) noexcept;
    ~TFolderFile();
    TFolderFile(const TFolderFile&) = delete;
    TFolderFile& operator=(const TFolderFile&) = delete;

    bool Exists() const noexcept;
    bool IsFolder() const noexcept;
    // Owned by the user (on Windows also by the system or the
    // administrators); false where the owner cannot be read.
    bool IsOwn() const noexcept;
    // Holds exactly these bytes (sizes compared first, the file read only
    // when they agree); false when it holds others or cannot be read.
    bool Holds(const std::byte* data, std::size_t size) const noexcept;
    // Makes it the user's alone, as a new file of the folder is: nobody else
    // may write, rename, delete or re-permit it. False when it cannot be.
    bool MakePrivate() noexcept;

    // The open file, defined by each platform.
    struct TNative;

private:
    std::unique_ptr<TNative> native_;
};
