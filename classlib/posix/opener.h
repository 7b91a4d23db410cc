#pragma once

// Internal to the class layer on POSIX systems: the desktop's opener, the
// program that opens a file with the application registered for its type.
// Each family of desktops has its own (xdg/: xdg-open).

// Its name, looked up on the PATH; it takes the file's path as its one argument.
extern const char OpenerProgram[];

// Whether its exit status, as waitpid() gives it, says that it started
// nothing for the file.
bool OpenerStartedNothing(int status) noexcept;
