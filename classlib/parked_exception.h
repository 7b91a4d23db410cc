#pragma once

#include <exception>

// No exception may unwind through the window system's own frames (BACKENDS.md
// says where a backend catches). A window procedure or event handler parks
// what it caught here, and the frame that called into the window system (the
// message loop, window creation) takes it back and deals with it. Every
// parked error is kept, in the order they came.
//
// Parking also wakes the message loop, which may be waiting for a message
// that is not coming: the error was raised by a message that Win32 handed
// over inside the wait itself (one sent from another program), or inside a
// modal loop of its own (a message box, moving the window) that ended.
void ParkException(std::exception_ptr error) noexcept;
// The oldest parked error, or none.
std::exception_ptr TakeParkedException() noexcept;
// Rethrows the oldest parked error, if there is one; the others stay parked.
void RethrowParkedException();

// Each platform's way to wake its message loop so that it reports the parked
// errors; true when the loop will wake.
bool WakeMessageLoop() noexcept;
