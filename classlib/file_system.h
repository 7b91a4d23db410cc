#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The few file-system operations the export needs besides writing a file,
// all on one folder that is held open while they run: it cannot be swapped
// for another meanwhile, and each name is looked up in it. They report what
// is; what may be used is decided above them (documents/file_rules.h).
// Paths and names are the program's UTF-8 text.

// The character between a folder and a name in a path.
extern const char PathSeparator;

// The folder `name` where the platform's users find a program's files: at the
// root of drive C: on Windows, in the home folder on Linux.
std::string UserFolderPath(std::string_view name);

// The folder `name` in a place that is the user's alone, for when the one
// above cannot be used: in the user's Documents on Windows (wherever the user
// keeps them); none on Linux, where the home folder is the user's own
// already.
std::optional<std::string> PrivateUserFolderPath(std::string_view name);

// What is under a name now.
struct TFileStatus {
    bool exists = false;
    bool folder = false;
    bool readOnly = false;
    std::uint64_t size = 0;
};

// Who owns a file, a folder or a link, as the system reports it.
enum class TOwner {
    Reader,          // the user this program runs as
    System,          // the system itself (Windows: LocalSystem; POSIX: root)
    Administrators,  // the administrators (Windows only)
    Another,         // anyone else
    Unknown          // the owner could not be read
};

// What is at a path or under a name, not followed if it is a link.
enum class TEntryKind { Nothing, File, Folder, Link, Other };

// What the system reports of one file, folder or link. The file services
// report it; documents/file_rules.h decides what may be used.
struct TEntryFacts {
    TEntryKind kind = TEntryKind::Nothing;
    TOwner owner = TOwner::Unknown;
    // Someone besides the reader, the system and the administrators may
    // change it: write to it, add or remove names in it, rename or delete it,
    // or change who may (Windows: its ACL; POSIX: the group's and others'
    // write bits, with or without the sticky bit). A POSIX link itself can
    // be changed by nobody.
    bool othersMayChange = true;
    // How many names the file has in all (hard links).
    std::uint64_t names = 1;
};

// Whether a program of the reader's runs, as far as this process can tell:
// CannotTell where it may not see every process of the reader's (it runs in
// a sandbox or another PID namespace, the system hides processes, or has no
// way to list them).
enum class TRunning { Yes, No, CannotTell };

// Which file an entry is: its device, its number there, and when it last
// changed (a file deleted and written anew may get the same number back).
struct TFileIdentity {
    std::uint64_t device = 0;
    std::uint64_t number = 0;
    std::int64_t changed = 0;
    bool operator==(const TFileIdentity&) const = default;
};

// What the system reports of the lock an office application keeps beside a
// document it has open (LibreOffice's ".~lock.<name>#"); documents/
// file_rules.h judges it. Windows, whose sharing modes hold an open document,
// reports none.
struct TOfficeLock {
    // Kind Nothing: there is no lock.
    TEntryFacts entry;
    TFileIdentity identity;
    // Its user and host fields, unescaped; empty where they cannot be read.
    std::string user;
    std::string host;
    // The reader's login name and this machine's name, as LibreOffice writes
    // them in those fields.
    std::string readerName;
    std::string machineName;
    // Whether a LibreOffice of the reader's runs on this machine.
    TRunning officeRuns = TRunning::CannotTell;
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

// A folder, open for as long as the object lives, through which its files
// are reached: it cannot be swapped for another meanwhile, and each name is
// looked up in it. It reports what it is; whether it may take documents is
// decided above the class layer (documents/file_rules.h).
class TFolder {
public:
    // Opens what is at `path` itself, never through a link: a folder, or
    // the link's own entry. When `make` says so, a missing folder is made
    // first, the reader's alone from its creation (Windows: a protected ACL
    // for the reader, the system and the administrators; POSIX: no write
    // bits for the group and others).
    TFolder(const std::string& path, bool make) noexcept;
    ~TFolder();
    TFolder(const TFolder&) = delete;
    TFolder& operator=(const TFolder&) = delete;

    // What is at the path: once FollowLink has opened where a link leads,
    // what is there.
    const TEntryFacts& Facts() const noexcept { return facts_; }
    // Whether a folder is open; everything below needs one.
    bool IsOpen() const noexcept;
    // Opens where the link at the path leads, as this folder from now on,
    // and reads its facts; false when that is no folder or cannot be opened.
    bool FollowLink() noexcept;
    // Takes every right to change the open folder from anyone but the
    // reader, the system and the administrators, on the folder itself only,
    // never on what is in it (Windows: its own ACL, protected; POSIX: the
    // group's and others' write bits), then reads its facts back; false when
    // that could not be asked for. What counts is Facts() afterwards.
    bool CloseToOthers() noexcept;

    // As it was opened: the path given, or, on Windows, where the link
    // followed leads.
    const std::string& Path() const noexcept { return path_; }
    std::string PathOf(std::string_view name) const;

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
    // Deletes the file `name` when `mayRemove` allows it for what the file
    // is, read through the handle that deletes (on POSIX, which deletes by
    // name, just before); anything else stays. Reports nothing.
    void RemoveFileIf(std::string_view name, bool (*mayRemove)(const TEntryFacts&)) const noexcept;
    // The office application's lock beside the document `name`, as it is
    // now; one that cannot be read in full (out of memory) is of kind Other.
    TOfficeLock OfficeLock(std::string_view name) const noexcept;
    // Deletes that lock, only while its name still holds the very file
    // judged (`lock.identity`): a lock written since stays. Whether it was
    // deleted.
    bool RemoveOfficeLock(std::string_view name, const TOfficeLock& lock) const noexcept;

    // The open folder, defined by each platform for its files and locks.
    struct TNative;
    const TNative& Native() const noexcept { return *native_; }

private:
    std::string path_;
    TEntryFacts facts_;
    std::unique_ptr<TNative> native_;
};

// A file of an open folder, opened to be looked at: its facts and bytes are
// those of the file it then acts on, which nobody can rename, delete or
// replace while it is open. Other programs may keep it open meanwhile, for
// reading and writing (an office application showing it).
class TFolderFile {
public:
    TFolderFile(const TFolder& folder, std::string_view name) noexcept;
    ~TFolderFile();
    TFolderFile(const TFolderFile&) = delete;
    TFolderFile& operator=(const TFolderFile&) = delete;

    // What is under the name, as it was when it was opened; kind Nothing
    // also where the folder is not open.
    const TEntryFacts& Facts() const noexcept;
    // Holds exactly these bytes (sizes compared first, the file read only
    // when they agree); false when it holds others or cannot be read.
    bool Holds(const std::byte* data, std::size_t size) const noexcept;

    // The open file, defined by each platform.
    struct TNative;

private:
    std::unique_ptr<TNative> native_;
};
