#include "process.h"

#include <cerrno>
#include <limits>
#include <signal.h>
#include <unistd.h>

unsigned long CurrentProcessId() noexcept { return static_cast<unsigned long>(getpid()); }

bool ProcessIsRunning(unsigned long processId) noexcept {
    // No process has these ids, but kill() would read 0 as this process's
    // group, and an id past pid_t's range, wrapped, as another group, every
    // process or a process whose id is its lower bits.
    if (processId == 0 || processId > static_cast<unsigned long>(std::numeric_limits<pid_t>::max())) return false;
    // Signal 0 only asks whether the process may be signalled: it exists
    // when that works or is refused for want of permission.
    return kill(static_cast<pid_t>(processId), 0) == 0 || errno == EPERM;
}
