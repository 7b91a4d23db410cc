#pragma once

#include "file_system.h"

#include <chrono>
#include <string>

// Virus scanners, the search indexer and backup programs open a file for a
// moment; a rename that meets one of them is tried again for a short while
// rather than failing the reader's click.

// How long one export may spend waiting for such holds, all renames together.
class TRenameBudget {
public:
    TRenameBudget();
    bool Spent() const;

private:
    std::chrono::steady_clock::time_point deadline_;
};

// Whether a failed rename may go through if tried again: the file is in use
// (sharing or lock violation), or access was denied while the target is an
// existing file without the read-only attribute (a held target gives that;
// a read-only one, a folder or a refused folder would give it for good).
bool IsPassingFailure(TRenameError error, const TFileStatus& target) noexcept;

// TFolder::Rename, except that a document an office application holds open
// (IsHeldByOffice in file_rules.h) is left as it is: SharingViolation, as
// Windows answers for an open document. An Own file is never open there.
TRenameError RenameUnlessHeld(const TFolder& folder, const std::string& from, const std::string& to,
                              TRenamedFile file);

// RenameUnlessHeld, tried again on passing failures until it succeeds or the
// budget is spent; the last failure otherwise.
TRenameError RenamePatiently(const TFolder& folder, const std::string& from, const std::string& to,
                             TRenamedFile file, const TRenameBudget& budget);

// RenameUnlessHeld for a way back, where giving up leaves a file under a name that
// is not its own: tried again on every failure that may pass (a network file
// system may fail a rename for a moment), all but a taken name, a missing
// file or a file system without the rename, until it succeeds or the budget
// is spent.
TRenameError RenameBackPatiently(const TFolder& folder, const std::string& from, const std::string& to,
                                 const TRenameBudget& budget);
