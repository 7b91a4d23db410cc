#pragma once

// Files and programs for tests that run on every platform, named by paths as
// the build names them (under Wine, the Unix side's, which the prefix reaches
// through its drive Z:).
#include <optional>
#include <string>
#include <vector>

namespace test {

std::optional<std::string> ReadBytes(const std::string& path);
// Runs `program` with `arguments` to its end; its exit code, or -1 when it
// could not be started.
int RunToEnd(const std::string& program, const std::vector<std::string>& arguments);
// A scratch file of this process's own, which programs it runs can write.
std::string ScratchPath(const std::string& name);
void RemoveScratch(const std::string& path);

}  // namespace test
