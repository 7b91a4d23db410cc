/*
 * Windows side of the same helpers, built on Program and the test file helpers. Every path is
 * passed through HostPath before use.
 */
#include "host.h"

#include "program.h"
#include "test_files.h"

namespace test {

std::optional<std::string> ReadBytes(const std::string& path) { return ReadFile(HostPath(path)); }

int RunToEnd(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<std::wstring> wide;
    for (const std::string& argument : arguments) wide.push_back(HostPath(argument));
    Program running(HostPath(program), {}, wide);
    // An Id of 0 means CreateProcessW failed, because Program zeroes its process information then.
    if (!running.Id()) return -1;
    const DWORD code = running.WaitForExit(120000);
    // A program still running after 120 s reports STILL_ACTIVE, which becomes -1. A real exit code
    // equal to STILL_ACTIVE also reads as -1.
    return code == STILL_ACTIVE ? -1 : static_cast<int>(code);
}

std::string ScratchPath(const std::string& name) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    // GetTempPathW's result ends in a backslash, so the name is appended directly.
    return Narrow(folder) + std::to_string(GetCurrentProcessId()) + "-" + name;
}

void RemoveScratch(const std::string& path) { Remove(Widen(path)); }

}  // namespace test
