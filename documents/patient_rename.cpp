/*
 * Retries renames that meet a brief hold on a file, with one deadline shared by every rename given
 * the same TRenameBudget. Patiently calls RenameUnlessHeld, pausing 50 ms between tries, until it
 * succeeds, its predicate calls the failure lasting, or the budget is spent. RenamePatiently's
 * predicate looks at the target's status, and RenameBackPatiently's turns away only three errors.
 */
#include "patient_rename.h"

#include "file_rules.h"

#include <thread>

namespace {

constexpr std::chrono::milliseconds kBudget{900};
constexpr std::chrono::milliseconds kPause{50};

// The rename until it succeeds, `mayPass` says a failure is for good, or the
// budget is spent.
template <class MayPass>
TRenameError Patiently(const TFolder& folder, const std::string& from, const std::string& to, TRenamedFile file,
                       const TRenameBudget& budget, MayPass mayPass) {
    for (;;) {
        const TRenameError error = RenameUnlessHeld(folder, from, to, file);
        // Even a spent budget gets one try; a fresh 900 ms budget with 50 ms pauses allows about
        // eighteen retries at most.
        if (error == TRenameError::None || !mayPass(error) || budget.Spent()) return error;
        std::this_thread::sleep_for(kPause);
    }
}

}  // namespace

TRenameError RenameUnlessHeld(const TFolder& folder, const std::string& from, const std::string& to,
                              TRenamedFile file) {
    // A held document is refused before the rename is tried.
    if (file == TRenamedFile::Shared && IsHeldByOffice(folder, from)) return TRenameError::SharingViolation;
    return folder.Rename(from, to, file);
}

TRenameBudget::TRenameBudget() : deadline_(std::chrono::steady_clock::now() + kBudget) {}

bool TRenameBudget::Spent() const { return std::chrono::steady_clock::now() >= deadline_; }

bool IsPassingFailure(TRenameError error, const TFileStatus& target) noexcept {
    switch (error) {
        case TRenameError::SharingViolation:
        case TRenameError::LockViolation:
            return true;
        case TRenameError::AccessDenied:
            return target.exists && !target.folder && !target.readOnly;
        default:
            return false;
    }
}

TRenameError RenamePatiently(const TFolder& folder, const std::string& from, const std::string& to,
                             TRenamedFile file, const TRenameBudget& budget) {
    // The target is looked up again after each failure, so a target that appears or loses its hold
    // changes the verdict.
    return Patiently(folder, from, to, file, budget,
                     [&](TRenameError error) { return IsPassingFailure(error, folder.Status(to)); });
}

TRenameError RenameBackPatiently(const TFolder& folder, const std::string& from, const std::string& to,
                                 const TRenameBudget& budget) {
    return Patiently(folder, from, to, TRenamedFile::Shared, budget, [](TRenameError error) {
        return error != TRenameError::TargetExists && error != TRenameError::SourceMissing &&
               error != TRenameError::Unsupported;
    });
}
