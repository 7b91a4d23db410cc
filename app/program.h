#pragma once

// The program from its start to its end: the window system, the main window
// and the loop. An error that stops it is reported before it returns.
void RunProgram() noexcept;
