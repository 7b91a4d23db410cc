/*
 * Drives Win32 from the test's own thread: clicks, keys and closes are sent or posted as the
 * system's own messages. ProcessEvents drains the thread's queue through the program's dispatch
 * and parks whatever it throws for ParkedMessages. Activation and the screen check poll through
 * WaitUntil for up to ten seconds, handling messages on every try.
 */
#include "window_driver.h"

#include "input.h"
#include "parked_exception.h"
#include "screenshot.h"
#include "win32_window.h"

#include <array>
#include <string>

namespace test {

namespace {

// Another program's window, as far as the form can tell: a plain top-level
// window of the system's own class, made once.
HWND AnotherWindow() {
    // A static local: the window is made on the first call and kept for the rest of the process.
    static const HWND window = CreateWindowExW(0, L"STATIC", L"Another window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                               0, 200, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    return window;
}

// The shift key as the thread's key state shows it while the keys are handled.
class ShiftState {
public:
    // Keeps the thread's whole key state so the destructor can put it back, and changes only
    // Shift's high bit, 0x80 for down. Copying is deleted so the saved state is restored once.
    explicit ShiftState(bool down) {
        GetKeyboardState(saved_.data());
        std::array<BYTE, 256> state = saved_;
        state[VK_SHIFT] = down ? 0x80 : 0;
        SetKeyboardState(state.data());
    }
    ~ShiftState() { SetKeyboardState(saved_.data()); }
    ShiftState(const ShiftState&) = delete;
    ShiftState& operator=(const ShiftState&) = delete;

private:
    std::array<BYTE, 256> saved_{};
};

}  // namespace

void ProcessEvents() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        try {
            DispatchLoopMessage(message);
        } catch (...) {
            // Caught per message, so one error leaves later messages to be dispatched, and errors
            // park in the order they were handled.
            ParkException(std::current_exception());
        }
    }
}

void PostClick(const TControl& button) { PostMessageW(HwndOf(button.Handle().handle), BM_CLICK, 0, 0); }

void SendClick(const TControl& button) { SendMessageW(HwndOf(button.Handle().handle), BM_CLICK, 0, 0); }

void PressKey(TKey key, bool shift) {
    // In the order of TKey.
    constexpr WPARAM kVirtualKeys[] = {VK_TAB, VK_RIGHT, VK_DOWN, VK_LEFT, VK_UP, VK_RETURN, VK_ESCAPE, VK_SPACE};
    const WPARAM virtualKey = kVirtualKeys[static_cast<int>(key)];
    // The scan code sits in bits 16 to 23 with a repeat count of 1; the key-up adds 0xC0000000,
    // the previous-state and transition bits.
    const LPARAM scanCode = static_cast<LPARAM>(MapVirtualKeyW(static_cast<UINT>(virtualKey), MAPVK_VK_TO_VSC)) << 16;
    // Lives until the function ends, so Shift holds while ProcessEvents handles both keys.
    const ShiftState shiftState(shift);
    HWND focus = GetFocus();
    PostMessageW(focus, WM_KEYDOWN, virtualKey, scanCode | 1);
    PostMessageW(focus, WM_KEYUP, virtualKey, scanCode | 1 | 0xC0000000);
    ProcessEvents();
}

void CloseWindow(const TControl& form) {
    PostMessageW(HwndOf(form.Handle().handle), WM_CLOSE, 0, 0);
    ProcessEvents();
}

void RepaintNow(const TControl& control) {
    RedrawWindow(HwndOf(control.Handle().handle), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

bool WindowExists(WindowRef window) { return IsWindow(HwndOf(window.handle)); }

void BringToFront(const TControl& form) {
    HWND window = HwndOf(form.Handle().handle);
    // Activation can lag the request, so wait until this thread sees the form as the active
    // window.
    SetForegroundWindow(window);
    WaitUntil(
        [&] {
            ProcessEvents();
            return GetActiveWindow() == window;
        },
        10000);
}

void ActivateAnotherWindow() {
    HWND other = AnotherWindow();
    SetForegroundWindow(other);
    WaitUntil(
        [&] {
            ProcessEvents();
            return GetActiveWindow() == other;
        },
        10000);
}

TBounds PlaceOf(const TControl& control) {
    HWND window = HwndOf(control.Handle().handle);
    RECT place;
    GetWindowRect(window, &place);
    // Converts both corners from screen to parent client coordinates: with the parent's client at
    // screen (100,200) and the window at (116,224), this gives left 16 and top 24.
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&place), 2);
    return {place.left, place.top, place.right - place.left, place.bottom - place.top};
}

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
                        // Keeps the first odd pixel of the latest try; on timeout that is
                        // reported, or "no screenshot" if no capture ever came.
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
