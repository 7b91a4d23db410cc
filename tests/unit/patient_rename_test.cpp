/*
 * Checks IsPassingFailure, which decides from the error and the target's status whether a failed
 * rename is worth trying again.
 */
#include "patient_rename.h"

#include <gtest/gtest.h>

namespace {

struct RetryCase {
    const char* name;
    TRenameError error;
    TFileStatus target;
    bool passing;
};

class RenameFailure : public ::testing::TestWithParam<RetryCase> {};

TEST_P(RenameFailure, IsTriedAgainOnlyWhenItCanPass) {
    EXPECT_EQ(IsPassingFailure(GetParam().error, GetParam().target), GetParam().passing);
}

// Target statuses: absent, a plain 10-byte file, the same file read-only, and a folder.
constexpr TFileStatus kNothing{};
constexpr TFileStatus kFile{.exists = true, .size = 10};
constexpr TFileStatus kReadOnlyFile{.exists = true, .readOnly = true, .size = 10};
constexpr TFileStatus kFolder{.exists = true, .folder = true};

// Sharing and lock violations are retried here whatever the target. Access denied is retried only
// on an existing, writable plain file, one that another process may be holding. The other errors
// shown, an existing target included, are not retried.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenameFailure,
    ::testing::Values(RetryCase{"SharingViolation", TRenameError::SharingViolation, kNothing, true},
                      RetryCase{"LockViolation", TRenameError::LockViolation, kFile, true},
                      RetryCase{"AccessDeniedOnAHeldFile", TRenameError::AccessDenied, kFile, true},
                      RetryCase{"AccessDeniedOnAReadOnlyFile", TRenameError::AccessDenied, kReadOnlyFile, false},
                      RetryCase{"AccessDeniedOnAFolder", TRenameError::AccessDenied, kFolder, false},
                      RetryCase{"AccessDeniedWithNoTarget", TRenameError::AccessDenied, kNothing, false},
                      RetryCase{"TargetExists", TRenameError::TargetExists, kFile, false},
                      RetryCase{"SourceMissing", TRenameError::SourceMissing, kNothing, false},
                      RetryCase{"Unsupported", TRenameError::Unsupported, kNothing, false},
                      RetryCase{"Other", TRenameError::Other, kFile, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
