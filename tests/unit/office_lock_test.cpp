// Which office application's lock is stale, from the facts a backend
// reports: each case changes one fact of a stale lock.
#include "file_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A crashed LibreOffice's lock on the machine "pc", for the reader "reader".
TOfficeLock CrashedOfficesLock() {
    // Every fact here agrees with a stale lock: a plain file owned by the reader, a user and host
    // equal to the reader's and machine's names, and no office running.
    return {.entry = {.kind = TEntryKind::File, .owner = TOwner::Reader, .othersMayChange = false},
            .user = "reader",
            .host = "pc",
            .readerName = "reader",
            .machineName = "pc",
            .officeRuns = TRunning::No};
}

// change edits one fact of the stale lock, and stale is what IsStaleOfficeLock must then answer.
struct LockCase {
    const char* name;
    void (*change)(TOfficeLock&);
    bool stale;
};

class OfficeLock : public ::testing::TestWithParam<LockCase> {};

TEST_P(OfficeLock, IsStaleOnlyWhenSureToBe) {
    TOfficeLock lock = CrashedOfficesLock();
    GetParam().change(lock);
    EXPECT_EQ(IsStaleOfficeLock(lock), GetParam().stale);
}

// Only the first two cases are stale, so whether others may change the file does not matter. Host
// and user must match exactly, with no domain, prefix or case difference, and empty names never
// match, not even each other. Office must be known not to run, and the entry must be a file the
// reader owns. A default TOfficeLock is not stale.
INSTANTIATE_TEST_SUITE_P(
    Cases, OfficeLock,
    ::testing::Values(
        LockCase{"CrashedOfficesLock", [](TOfficeLock&) {}, true},
        LockCase{"OthersMayChangeIt", [](TOfficeLock& l) { l.entry.othersMayChange = true; }, true},
        LockCase{"OfficeRuns", [](TOfficeLock& l) { l.officeRuns = TRunning::Yes; }, false},
        LockCase{"CannotTellWhetherOfficeRuns", [](TOfficeLock& l) { l.officeRuns = TRunning::CannotTell; }, false},
        LockCase{"AnotherMachine", [](TOfficeLock& l) { l.host = "lab"; }, false},
        LockCase{"ThisNameWithADomain", [](TOfficeLock& l) { l.host = "pc.other"; }, false},
        LockCase{"APrefixOfThisName", [](TOfficeLock& l) { l.machineName = "pc2"; }, false},
        LockCase{"ThisNameInAnotherCase", [](TOfficeLock& l) { l.host = "PC"; }, false},
        LockCase{"NoHostField", [](TOfficeLock& l) { l.host = l.machineName = ""; }, false},
        LockCase{"AnotherUser", [](TOfficeLock& l) { l.user = "someone"; }, false},
        LockCase{"NoUserField", [](TOfficeLock& l) { l.user = l.readerName = ""; }, false},
        LockCase{"AnotherUsersFile", [](TOfficeLock& l) { l.entry.owner = TOwner::Another; }, false},
        LockCase{"TheSystemsFile", [](TOfficeLock& l) { l.entry.owner = TOwner::System; }, false},
        LockCase{"OwnerUnknown", [](TOfficeLock& l) { l.entry.owner = TOwner::Unknown; }, false},
        LockCase{"ALink", [](TOfficeLock& l) { l.entry.kind = TEntryKind::Link; }, false},
        LockCase{"AFolder", [](TOfficeLock& l) { l.entry.kind = TEntryKind::Folder; }, false},
        LockCase{"NotAFileOrUnread", [](TOfficeLock& l) { l.entry.kind = TEntryKind::Other; }, false},
        LockCase{"NoLock", [](TOfficeLock& l) { l = TOfficeLock{}; }, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
