#pragma once

// Internal to the class layer on POSIX systems: programs this one starts.
#include <sys/types.h>

#include <string>
#include <vector>

// Starts `program`, looked up on the PATH, with `arguments`, as a child of
// this process: with no input, its output thrown away, and the signals as a
// new program expects them. Its process id, or -1 when it could not start.
pid_t StartQuietly(const std::string& program, const std::vector<std::string>& arguments);
