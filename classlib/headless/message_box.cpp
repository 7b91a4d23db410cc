#include "message_box.h"

#include "headless_window.h"

namespace {

// Room for the message and the OK button, in the box's fixed font.
constexpr TBounds kBoxBounds{100, 100, 360, 120};
constexpr TBounds kMessageBounds{16, 16, 328, 48};
constexpr TBounds kOkBounds{140, 80, 80, 25};

}  // namespace

// The box is a top-level window of its own, the active one while it is up,
// with the message and an OK button that has the focus; its owner takes no
// input meanwhile. It waits, dispatching what comes, until the reader
// answers it (Enter, Space or Escape, a click on OK, its close button); the
// owner then has the activation and the focus back where they were.
void ShowErrorBox(WindowRef owner, const std::string& caption, const std::string& text) noexcept {
    try {
        THeadlessWindow* focus = FocusedWindow();
        THeadlessWindow* ownerWindow = RootOf(LiveWindow(owner.handle));
        THeadlessWindow* box = MakeWindow(nullptr, kBoxBounds, caption);
        box->box = true;
        box->shown = true;
        box->owner = ownerWindow;
        MakeWindow(box, kMessageBounds, text);
        THeadlessWindow* ok = MakeWindow(box, kOkBounds, "OK");
        ok->pushButton = true;
        if (ownerWindow) ownerWindow->enabled = false;
        FocusWindow(ok);
        while (!box->answered && !QuitRequested()) DispatchNext(true);
        DestroyWindow(box);
        if (ownerWindow && ownerWindow->alive) {
            ownerWindow->enabled = true;
            ActivateWindow(ownerWindow);
        }
        if (focus && focus->alive) FocusWindow(focus);
    } catch (...) {
        // No memory for the box: like a box the window system cannot make.
    }
}
