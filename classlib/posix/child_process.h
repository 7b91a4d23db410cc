#pragma once

// Internal to the class layer on POSIX systems: programs this one starts.
#include "descriptor.h"

#include <sys/types.h>

#include <string>
#include <vector>

// Starts `program`, looked up on the PATH, with `arguments`, as a child of
// this process: with no input, its output thrown away, and the signals as a
// new program expects them. Its process id, or -1 when it could not start.
pid_t StartQuietly(const std::string& program, const std::vector<std::string>& arguments);

// A descriptor that becomes readable once `child`, a child of this process,
// has ended; the child is left for waitpid() to reap. Where the system has no
// such descriptor (extensions.h), or refuses it, a thread of this process
// waits for the end and then closes the far end of a pipe: one thread for
// each child watched, for as long as it runs. Nothing when neither can be had.
TDescriptor ChildEndDescriptor(pid_t child) noexcept;
