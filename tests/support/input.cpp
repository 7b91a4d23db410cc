#include "input.h"

namespace test {

namespace {

void Send(INPUT input) { SendInput(1, &input, sizeof input); }

void Key(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    Send(input);
}

// Every mouse event carries its place. Under Wine a pointer motion that the X
// server reports late (the pointer's entry into a window just mapped under it)
// puts the cursor back where it was, and a press that only said "here" landed
// there, on the neighbouring button.
void Mouse(DWORD button, POINT screen) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = button | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    Send(input);
}

GUITHREADINFO ThreadStateOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    return info;
}

// A button captures the mouse when it takes a press: waiting for that before
// the release tells a press that went elsewhere from a click that did nothing.
::testing::AssertionResult ClickAt(HWND button, POINT screen) {
    Mouse(MOUSEEVENTF_LEFTDOWN, screen);
    const bool taken = WaitUntil([&] { return ThreadStateOf(button).hwndCapture == button; });
    Mouse(MOUSEEVENTF_LEFTUP, screen);
    if (taken) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the press reached another window";
}

POINT CentreOf(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

}  // namespace

bool BringToFront(HWND window) {
    SetForegroundWindow(window);
    return WaitUntil([&] { return GetForegroundWindow() == window; });
}

void PressKey(WORD key, bool withShift, bool withControl) {
    if (withControl) Key(VK_CONTROL, false);
    if (withShift) Key(VK_SHIFT, false);
    Key(key, false);
    Sleep(30);
    Key(key, true);
    if (withShift) Key(VK_SHIFT, true);
    if (withControl) Key(VK_CONTROL, true);
}

::testing::AssertionResult ClickCentreOf(HWND button) { return ClickAt(button, CentreOf(button)); }

::testing::AssertionResult ClickOffCentreOf(HWND button) {
    const POINT centre = CentreOf(button);
    return ClickAt(button, {centre.x - 20, centre.y});
}

// Sent at once, the four events are stamped within the double-click time
// however busy the machine is.
void DoubleClickAt(POINT screen) {
    for (int press = 0; press < 2; ++press) {
        Mouse(MOUSEEVENTF_LEFTDOWN, screen);
        Mouse(MOUSEEVENTF_LEFTUP, screen);
    }
}

void ClickBothAtOnce(HWND first, HWND second) {
    for (HWND button : {first, second}) {
        PostMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                     reinterpret_cast<LPARAM>(button));
    }
}

HWND FocusIn(HWND window) { return ThreadStateOf(window).hwndFocus; }

}  // namespace test
