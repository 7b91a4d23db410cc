#pragma once

// The window system as the class layer's window tests drive it, in this
// process, one implementation for each backend.
#include "control.h"

#include <gtest/gtest.h>

namespace test {

// Handles whatever the window system has queued for this thread, as a modal
// wait does.
void ProcessEvents();

// Clicks `button` as the window system reports a click: queued behind what
// waits already, or at once.
void PostClick(const TControl& button);
void SendClick(const TControl& button);

// Repaints the control's whole window before returning.
void RepaintNow(const TControl& control);

// Whether a window is still there.
bool WindowExists(WindowRef window);

// Brings the form's shown window to the front of the screen, once the
// screen shows it.
void BringToFront(const TControl& form);

// Waits until the screen shows the page's colour all over `control`.
::testing::AssertionResult ScreenShowsOnlyThePageOver(const TControl& control);

}  // namespace test
