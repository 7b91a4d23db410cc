#pragma once

// Real input from the test driver, through the system's input queue, to
// whichever window is in the foreground, as a person's keyboard and mouse.
// The calls return once the input is sent, not when the program has taken it:
// wait for its effect (WaitUntil).
#include <windows.h>

#include <gtest/gtest.h>

namespace test {

// Brings `window` to the foreground so that input reaches it; false if it
// did not come.
bool BringToFront(HWND window);
void PressKey(WORD key, bool withShift = false, bool withControl = false);
// Clicks the left button at the centre of `button`; fails if the press did not
// reach it (another window took it).
::testing::AssertionResult ClickCentreOf(HWND button);
// Clicks 20 pixels left of the centre: right after a click at the centre,
// this is a click of its own, not the second of a double click.
::testing::AssertionResult ClickOffCentreOf(HWND button);
void DoubleClickAt(POINT screen);
// Clicks two buttons of two programs at the same moment: each program gets
// the click its button reports to its window (BN_CLICKED) once pressed and
// released. Through the system's input one mouse clicks one after the other;
// and a press handed to a button takes the focus, and with it the activation,
// from the other program, whose own press, made but not yet released, then
// breaks off without a click. Check the clicks by their effects.
void ClickBothAtOnce(HWND first, HWND second);
// The window that has the keyboard focus in `window`'s thread.
HWND FocusIn(HWND window);
// Waits up to `milliseconds` until `condition()` holds; returns whether it did.
template <class Condition>
bool WaitUntil(Condition condition, int milliseconds = 5000) {
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (static_cast<int>(GetTickCount() - start) > milliseconds) return false;
        Sleep(20);
    }
    return true;
}

}  // namespace test
