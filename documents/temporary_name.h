#pragma once

#include <optional>
#include <string>
#include <string_view>

// The export writes each document first under a name of its own in the
// export folder: "~tv<process id>-<count>.tmp". A run that crashed may leave
// such files behind; the process id says whose they are.
std::string TemporaryFileName(unsigned long processId, unsigned long count);

// The process id in a name of exactly that form; nothing for any other name.
std::optional<unsigned long> TemporaryFileOwner(std::string_view fileName);
