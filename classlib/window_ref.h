#pragma once

// A window of the window system, never defined: each backend converts its
// own handle (a Win32 window, a Qt widget) to and from a pointer to it, so
// that no neutral header names a platform type. BACKENDS.md says what else a
// backend provides.
struct TNativeWindow;

// An opaque reference to a window, so that code above the class layer can
// pass windows around without seeing the platform's type. Null means "no window".
struct WindowRef {
    TNativeWindow* handle = nullptr;
};
