#include "window_driver.h"

#include "input.h"
#include "screenshot.h"
#include "win32_window.h"

#include <string>

namespace test {

void ProcessEvents() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void PostClick(const TControl& button) { PostMessageW(HwndOf(button.Handle().handle), BM_CLICK, 0, 0); }

void SendClick(const TControl& button) { SendMessageW(HwndOf(button.Handle().handle), BM_CLICK, 0, 0); }

void RepaintNow(const TControl& control) {
    RedrawWindow(HwndOf(control.Handle().handle), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

bool WindowExists(WindowRef window) { return IsWindow(HwndOf(window.handle)); }

void BringToFront(const TControl& form) { SetForegroundWindow(HwndOf(form.Handle().handle)); }

::testing::AssertionResult ScreenShowsOnlyThePageOver(const TControl& control) {
    RECT place;
    GetWindowRect(HwndOf(control.Handle().handle), &place);
    const COLORREF page = GetSysColor(COLOR_BTNFACE);
    std::string seen = "no screenshot";
    const bool shown = WaitUntil(
        [&] {
            // What a window painted reaches the screen only as its thread
            // reads its messages (Wine 10), as the program's loop does.
            ProcessEvents();
            const auto shot = CaptureScreen(place, "only-the-page");
            if (!shot) return false;
            for (int y = 0; y < shot->height; ++y)
                for (int x = 0; x < shot->width; ++x)
                    if (shot->At(x, y) != page) {
                        seen = std::to_string(x) + "," + std::to_string(y) + " is " + std::to_string(shot->At(x, y));
                        return false;
                    }
            return true;
        },
        10000);
    if (shown) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << seen << ", not the page's " << page;
}

}  // namespace test
