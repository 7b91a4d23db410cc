/*
 * Links each control to its headless window and carries the screen's events to the control's
 * hooks. Attach and Detach keep the two pointers, control.window_ and window->control, in step, so
 * either side can find the other or see it is gone. ReleaseWindow unlinks before destroying, and
 * the hooks run only while a control is linked. Paint wraps the window's own pixel vector in a
 * canvas for the control to draw on.
 */
#include "control.h"

#include "canvas.h"
#include "headless_window.h"

#include <algorithm>

void TWindowEvents::Attach(THeadlessWindow* window, TControl& control) noexcept {
    control.window_ = NativeOf(window);
    window->control = &control;
    // Read once, when the window is made, as the other backends do.
    window->accessibleName = control.AccessibleName().empty() ? window->text : control.AccessibleName();
    window->accessibleRole = control.AccessibleRole();
}

void TWindowEvents::Detach(THeadlessWindow* window) noexcept {
    // A window never attached has no control to clear, so the check is needed before writing
    // through the pointer.
    if (window->control) window->control->window_ = nullptr;
    window->control = nullptr;
}

void TWindowEvents::Paint(THeadlessWindow& window) {
    // The canvas refers to the window's pixel vector, so what the control draws stays there for
    // PixelAt to read.
    TCanvas canvas{window.bounds.width, window.bounds.height, window.pixels};
    window.control->Paint(canvas);
}

void TWindowEvents::Activated(THeadlessWindow& window) { window.control->Activated(); }

void TWindowEvents::Deactivated(THeadlessWindow& window) { window.control->Deactivated(); }

void TWindowEvents::Closing(THeadlessWindow& window) { window.control->Closing(); }

void FillWithPageColour(TCanvas& canvas, const TBounds& area) {
    // Clipped at the canvas's right and bottom here and at 0 in the loops: an area 10 wide at left
    // -4 fills columns 0 to 5.
    const int right = std::min(canvas.width, area.left + area.width);
    const int bottom = std::min(canvas.height, area.top + area.height);
    for (int y = std::max(0, area.top); y < bottom; ++y) {
        for (int x = std::max(0, area.left); x < right; ++x) {
            canvas.pixels[static_cast<std::size_t>(y) * canvas.width + x] = kPageColour;
        }
    }
}

void TControl::AttachWindow(TNativeWindow* window) { TWindowEvents::Attach(WindowOf(window), *this); }

void TControl::ReleaseWindow() noexcept {
    // Unlinked first, so that the window's end reaches no control that is dying.
    if (THeadlessWindow* window = WindowOf(window_)) {
        TWindowEvents::Detach(window);
        DestroyWindow(window);
    }
}

void TControl::UseFont(const TFont& font) {
    if (window_) WindowOf(window_)->font = font.Native();
}

// Without the window_ check, a control with no window would count as focused whenever nothing has
// the focus, since both sides would be null.
bool TControl::Focused() const noexcept { return window_ && FocusedWindow() == WindowOf(window_); }

void TControl::SetFocus() noexcept { FocusWindow(WindowOf(window_)); }

TBounds TControl::ClientArea() const {
    if (!window_) return {};
    const TBounds& bounds = WindowOf(window_)->bounds;
    return {0, 0, bounds.width, bounds.height};
}
