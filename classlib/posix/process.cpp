#include "process.h"

#include <cerrno>
#include <signal.h>
#include <unistd.h>

unsigned long CurrentProcessId() noexcept { return static_cast<unsigned long>(getpid()); }

bool ProcessIsRunning(unsigned long processId) noexcept {
    // Signal 0 only asks whether the process may be signalled: it exists
    // when that works or is refused for want of permission.
    return kill(static_cast<pid_t>(processId), 0) == 0 || errno == EPERM;
}
