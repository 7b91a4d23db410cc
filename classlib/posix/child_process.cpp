#include "child_process.h"

#include "extensions.h"

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>
#include <utility>

extern char** environ;

namespace {

// The settings of one start, released on every way out.
class SpawnSettings {
public:
    SpawnSettings() {
        posix_spawn_file_actions_init(&files_);
        posix_spawnattr_init(&attributes_);
    }
    ~SpawnSettings() {
        posix_spawnattr_destroy(&attributes_);
        posix_spawn_file_actions_destroy(&files_);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    posix_spawn_file_actions_t files_;
    posix_spawnattr_t attributes_;
};

}  // namespace

pid_t StartQuietly(const std::string& program, const std::vector<std::string>& arguments) {
    SpawnSettings settings;
    posix_spawn_file_actions_addopen(&settings.files_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&settings.files_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&settings.files_, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // What this process blocks or ignores (SIGPIPE, as libraries often do)
    // is its own affair: the child starts with neither.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&settings.attributes_, &none);
    posix_spawnattr_setsigdefault(&settings.attributes_, &defaults);
    posix_spawnattr_setflags(&settings.attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = -1;
    if (posix_spawnp(&child, program.c_str(), &settings.files_, &settings.attributes_, argv.data(), environ) != 0) {
        return -1;
    }
    return child;
}

namespace {

// POSIX's own way: a thread waits for the child's end without reaping it
// (WNOWAIT), then closes the pipe's write end, and the read end reads as
// ended.
TDescriptor WaitingThreadFor(pid_t child) noexcept {
    int ends[2];
    if (pipe(ends) != 0) return TDescriptor();
    TDescriptor readEnd(ends[0]), writeEnd(ends[1]);
    // A program started later must not hold the write end open after the
    // thread closes it. pipe() leaves both ends inheritable; only this
    // thread starts programs, so none can start in between.
    if (fcntl(readEnd.Get(), F_SETFD, FD_CLOEXEC) != 0 || fcntl(writeEnd.Get(), F_SETFD, FD_CLOEXEC) != 0) {
        return TDescriptor();
    }
    try {
        // Detached: it ends with the child, or with this process, which does
        // not wait for it.
        std::thread([child, writeEnd = std::move(writeEnd)]() mutable {
            siginfo_t end{};
            while (waitid(P_PID, static_cast<id_t>(child), &end, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
            }
            writeEnd.Close();
        }).detach();
    } catch (...) {
        return TDescriptor();  // no thread to be had
    }
    return readEnd;
}

}  // namespace

TDescriptor ChildEndDescriptor(pid_t child) noexcept {
    TDescriptor ended = ProcessEndDescriptor(child);
    return ended ? std::move(ended) : WaitingThreadFor(child);
}
