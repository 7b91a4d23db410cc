// Whether a process runs, by the id a temporary file's name gives: the
// start-up cleanup removes the file only when it answers no.
#include "process.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

TEST(ProcessIsRunning, ThisProcessRuns) { EXPECT_TRUE(ProcessIsRunning(CurrentProcessId())); }

// Ids that name no process, although a system call may read them otherwise:
// 0 as this process's group, an id too large for the system's process ids as
// a negative one (another group, or every process), or as this process's id
// with its upper bits cut off.
TEST(ProcessIsRunning, IdsThatNameNoProcessDoNotRun) {
    std::vector<unsigned long> ids{0, 2147483648ul, UINT_MAX, UINT_MAX - CurrentProcessId() + 1};
    // Where unsigned long is wider than 32 bits.
    constexpr unsigned long kUpperBits = ULONG_MAX - UINT_MAX;
    if (kUpperBits != 0) ids.insert(ids.end(), {ULONG_MAX, kUpperBits + CurrentProcessId()});
    for (const unsigned long id : ids) EXPECT_FALSE(ProcessIsRunning(id)) << id;
}

}  // namespace
