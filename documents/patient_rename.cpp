#include "patient_rename.h"

namespace {
constexpr std::chrono::milliseconds kBudget{900};
constexpr unsigned kPauseMilliseconds = 50;
}  // namespace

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

TRenameError RenamePatiently(const std::string& from, const std::string& to, const TRenameBudget& budget) {
    for (;;) {
        const TRenameError error = RenameFile(from, to);
        if (error == TRenameError::None || !IsPassingFailure(error, FileStatus(to)) || budget.Spent()) return error;
        SleepMilliseconds(kPauseMilliseconds);
    }
}
