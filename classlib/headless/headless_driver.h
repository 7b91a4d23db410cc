#pragma once

// What tests do to the backend with no window system, in place of a reader
// and a screen. Not part of the product's headers: only tests include it.
// Whatever a reader does is queued, as a window system queues its messages,
// and happens when a loop handles it: the application's Run, a modal wait in
// a click's handler, or ProcessEvents here.
#include "accessible_role.h"
#include "control.h"

#include <cstdint>
#include <string>
#include <vector>

namespace headless {

// The keys a reader can press; Letter stands for any other.
enum class TKey { Tab, Right, Down, Left, Up, Enter, Escape, Space, Letter };

// The screen's density for fonts made from now on (96 unless set).
void SetScreenPixelsPerInch(int pixelsPerInch) noexcept;

// Queues a key pressed, for the window that has the focus when it is handled.
void PressKey(TKey key, bool shift = false);
// Queues a mouse click on a window: a push button takes the focus and is
// clicked; any other window takes the focus.
void Click(WindowRef window);
// Queues the reader's closing of a top-level window (its close button).
void Close(WindowRef window);
// Another program's window becomes active at once: none of ours is.
void ActivateOtherProgram();
// A shown top-level window becomes the active one at once.
void Activate(WindowRef window);

// Handles everything queued, the oldest first, as the loop does, with
// whatever it queues meanwhile; errors stay parked, nothing is reported.
void ProcessEvents();
// Paints the window's client area now.
void Repaint(WindowRef window);

bool Exists(WindowRef window) noexcept;
WindowRef FocusedWindow() noexcept;
WindowRef ActiveWindow() noexcept;
bool Shown(WindowRef window) noexcept;
// Where the window is: in its parent's client area; for a top-level window,
// its place on the screen and the size of its client area.
TBounds BoundsOf(WindowRef window);
std::string TextOf(WindowRef window);
std::vector<WindowRef> ChildrenOf(WindowRef window);
// A page control's tabs.
std::vector<std::string> TabsOf(WindowRef window);
// What a screen reader hears of the window.
std::string AccessibleNameOf(WindowRef window);
TAccessibleRole AccessibleRoleOf(WindowRef window);

// The colour of a client pixel after the last paint, 0xRRGGBB; a pixel that
// nothing painted is black.
std::uint32_t PixelAt(WindowRef window, int x, int y);
std::uint32_t PageColour() noexcept;

// The error boxes shown since the last call, oldest first.
struct TErrorBox {
    WindowRef owner;
    std::string caption;
    std::string text;
};
std::vector<TErrorBox> TakeErrorBoxes();

}  // namespace headless
