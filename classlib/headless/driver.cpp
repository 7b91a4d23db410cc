/*
 * Gives tests the reader's actions and the screen's state through window handles. Keys, clicks and
 * closes are queued for ProcessEvents, while activation and repaint happen at once. Every handle
 * goes through LiveWindow, so a stale or made-up one counts as gone. Queries on a gone window
 * throw, while Exists and Shown just answer false.
 */
#include "headless_driver.h"

#include "headless_window.h"

#include <stdexcept>

// The driver's view of the screen: what a reader does, queued, and what the
// screen shows.
namespace headless {

void SetScreenPixelsPerInch(int pixelsPerInch) noexcept { SetScreenDensity(pixelsPerInch); }

void PressKey(TKey key, bool shift) { QueueKey(key, shift); }

void Click(WindowRef window) { QueueClick(LiveWindow(window.handle)); }

void Close(WindowRef window) { QueueClose(LiveWindow(window.handle)); }

// Null deactivates the active window and clears any focus, since no focused window has a null
// root.
void ActivateOtherProgram() { ActivateWindow(nullptr); }

void Activate(WindowRef window) { ActivateWindow(LiveWindow(window.handle)); }

void ProcessEvents() {
    while (DispatchNext()) {
    }
}

void Repaint(WindowRef window) { PaintWindow(LiveWindow(window.handle)); }

bool Exists(WindowRef window) noexcept { return LiveWindow(window.handle) != nullptr; }

WindowRef FocusedWindow() noexcept { return {NativeOf(::FocusedWindow())}; }

WindowRef ActiveWindow() noexcept { return {NativeOf(ActiveTopWindow())}; }

bool Shown(WindowRef window) noexcept {
    const THeadlessWindow* shown = LiveWindow(window.handle);
    // Only a top-level window is marked shown or hidden, so a child counts as shown when its root
    // is; RootOf takes a non-const pointer.
    return shown && RootOf(const_cast<THeadlessWindow*>(shown))->shown;
}

namespace {

const THeadlessWindow& Existing(WindowRef window) {
    const THeadlessWindow* existing = LiveWindow(window.handle);
    if (!existing) throw std::logic_error("no such window");
    return *existing;
}

}  // namespace

TBounds BoundsOf(WindowRef window) { return Existing(window).bounds; }

std::string TextOf(WindowRef window) { return Existing(window).text; }

std::vector<WindowRef> ChildrenOf(WindowRef window) {
    std::vector<WindowRef> children;
    for (THeadlessWindow* child : Existing(window).children) children.push_back({NativeOf(child)});
    return children;
}

std::vector<std::string> TabsOf(WindowRef window) { return Existing(window).tabs; }

std::string AccessibleNameOf(WindowRef window) { return Existing(window).accessibleName; }

TAccessibleRole AccessibleRoleOf(WindowRef window) { return Existing(window).accessibleRole; }

std::uint32_t PixelAt(WindowRef window, int x, int y) {
    const THeadlessWindow& painted = Existing(window);
    if (x < 0 || y < 0 || x >= painted.bounds.width || y >= painted.bounds.height) throw std::out_of_range("pixel");
    // Row by row: in a window 10 wide, (3, 2) is pixel 23. A window never painted has no pixels
    // and reads 0.
    const std::size_t at = static_cast<std::size_t>(y) * painted.bounds.width + x;
    return at < painted.pixels.size() ? painted.pixels[at] : 0;
}

std::uint32_t PageColour() noexcept { return kPageColour; }

}  // namespace headless
