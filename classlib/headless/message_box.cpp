#include "message_box.h"

#include "headless_driver.h"
#include "headless_window.h"

#include <utility>
#include <vector>

namespace {

std::vector<headless::TErrorBox> boxes;

}  // namespace

// The box is kept for the driver and dismissed at once: while it is up, it is
// the active window, so its owner is left and then given back the activation,
// and the focus returns to where it was.
void ShowErrorBox(WindowRef owner, const std::string& caption, const std::string& text) noexcept {
    THeadlessWindow* focus = FocusedWindow();
    try {
        boxes.push_back({owner, caption, text});
    } catch (...) {
        // No memory to keep it: like a box the window system cannot make.
    }
    THeadlessWindow* active = ActiveTopWindow();
    ActivateWindow(nullptr);
    if (active && active->alive) ActivateWindow(active);
    if (focus && focus->alive) FocusWindow(focus);
}

std::vector<headless::TErrorBox> headless::TakeErrorBoxes() { return std::exchange(boxes, {}); }
