#pragma once

// The rules the export keeps on a computer that several readers share,
// decided here once for every platform from what the file services report
// (classlib/file_system.h): whose folders and files it may use or delete,
// and what counts as the reader's alone. The words are those of "Words" in
// classlib/BACKENDS.md.
#include "file_system.h"

// The reader, the system and the administrators: nobody else's folders and
// files are used or deleted.
bool IsTrustedOwner(TOwner owner) noexcept;

// The reader's alone: a trusted owner's, nobody else may change it, and it
// has no other name through which it could be changed. What the export may
// use as it is.
bool IsReadersAlone(const TEntryFacts& facts) noexcept;

// A file of a trusted owner's, which the program may delete (a crashed run's
// temporary file, its own, a set-aside copy of the document).
bool MayRemove(const TEntryFacts& facts) noexcept;

// A lock that no office application holds any more: a regular file of the
// reader's, written by LibreOffice for the reader (its user field) on this
// machine (its host field, exactly), while no LibreOffice of the reader's
// runs. Where that cannot be told, the lock holds.
bool IsStaleOfficeLock(const TOfficeLock& lock) noexcept;

// Whether an office application holds the document `name` open: its lock is
// beside it and not stale. A stale one is removed, and holds nothing.
bool IsHeldByOffice(const TFolder& folder, std::string_view name) noexcept;

// Removes a stale lock beside the document `name`, so that the office
// application does not ask about it when it opens the document.
void RemoveStaleOfficeLock(const TFolder& folder, std::string_view name) noexcept;

// What a folder that may receive the documents turned out to be.
enum class TFolderUse {
    // Open, and the reader's alone: a trusted owner's folder, or one it
    // leads to through a link nobody else may change, that nobody else may
    // change (closed to others first where they could).
    Usable,
    // No folder that can be opened is there: nothing that can be made (no
    // drive, access refused), a file under its name.
    Missing,
    // Someone else's: owned by another user, or a link another user owns or
    // may change, or one that leads to such a folder.
    AnotherUsers,
    // A trusted owner's, but others may change it and it could not be closed
    // to them: a file system that keeps no permissions, or the folder a link
    // leads to, whose permissions are never changed through the link.
    OpenToOthers
};

// Judges the folder as the export finds it: follows a link that may be
// used, and closes a trusted owner's plain folder to others where they may
// change it. Only a Usable folder may take documents.
TFolderUse UseFolder(TFolder& folder) noexcept;
