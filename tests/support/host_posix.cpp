/*
 * POSIX side of the host helpers. It reads files whole, runs a program to its end with posix_spawn
 * and waitpid, and names scratch files in the system temporary folder with this process's id in
 * front.
 */
#include "host.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace test {

std::optional<std::string> ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return std::string{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

int RunToEnd(const std::string& program, const std::vector<std::string>& arguments) {
    // argv[0] is the program path itself. The strings stay alive until the call returns, and the
    // const_cast only matches posix_spawn's non-const pointer type.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    // A child killed by a signal has no exit status, so it counts as -1, the same as a failed
    // start.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

std::string ScratchPath(const std::string& name) {
    // For example, pid 4321 and the name out.bin give <temp>/4321-out.bin.
    return (std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "-" + name)).string();
}

void RemoveScratch(const std::string& path) {
    std::error_code ignored;
    // The error_code overload keeps a missing file from throwing.
    std::filesystem::remove(path, ignored);
}

}  // namespace test
