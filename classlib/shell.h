#pragma once

#include "window_ref.h"

#include <functional>
#include <string>

// What ShellOpen calls when the shell started nothing for the file and told
// the reader nothing of it.
using TNothingOpened = std::function<void()>;

// Asks the shell to open `path` with the application registered for its type
// (the default action, shown restored). The class layer shows nothing. Where
// the shell tells the reader itself that nothing can open the file (Windows),
// nothing is reported. Where it does not (a POSIX desktop's opener, or a
// Windows shell that cannot be loaded at all),
// `nothingOpened` is called once it is known that nothing was started: at
// once, or later from the message loop while `owner` and the loop last, and
// never after. What it raises is reported as an error of the loop.
void ShellOpen(WindowRef owner, const std::string& path, TNothingOpened nothingOpened) noexcept;
