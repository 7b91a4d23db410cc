#pragma once

// The window system as the class layer's window tests drive it, in this
// process, one implementation for each backend (Win32, Qt, headless). What a
// reader does goes through the backend's own path: a queued message, an
// event, the headless driver's queue.
#include "control.h"

#include <gtest/gtest.h>

namespace test {

// Handles whatever the window system has queued for this thread as the
// program's loop does (a key goes to its form first), but reports nothing:
// errors stay parked for the test to take.
void ProcessEvents();

// Clicks `button` as the window system reports a click: queued behind what
// waits already, or at once.
void PostClick(const TControl& button);
void SendClick(const TControl& button);

// Presses and releases a key in the window that has the focus, then handles
// what that queued.
enum class TKey { Tab, Right, Down, Left, Up, Enter, Escape, Space };
void PressKey(TKey key, bool shift = false);

// The reader closes the form's window (its close button), then what that
// queued is handled.
void CloseWindow(const TControl& form);

// Repaints the control's whole window before returning.
void RepaintNow(const TControl& control);

// Whether a window is still there.
bool WindowExists(WindowRef window);

// Brings the form's shown window to the front of the screen and makes it the
// active one, once the screen shows it.
void BringToFront(const TControl& form);
// Another window, not the form's, becomes the active one.
void ActivateAnotherWindow();

// Where the window system placed the control's window in its parent's
// client area.
TBounds PlaceOf(const TControl& control);

// Waits until the screen shows the page's colour all over `control`.
::testing::AssertionResult ScreenShowsOnlyThePageOver(const TControl& control);

}  // namespace test
