#pragma once

// Internal to the class layer: what a screen reader learns of a control
// through Microsoft Active Accessibility.
#include <windows.h>

class TControl;

// The answer to a WM_GETOBJECT for `window`, which belongs to `control`:
// for its client area, the system's own accessible object with the
// control's name, role and description. Zero where the system's own answer
// is to stand (another object, the form's window, or a failure), so that the
// message then goes on to the window's usual procedure.
LRESULT AccessibleObjectOf(HWND window, const TControl& control, WPARAM flags, LPARAM objectId) noexcept;
