#include "form.h"

#include "application.h"
#include "exceptions.h"
#include "font.h"
#include "parked_exception.h"
#include "placement.h"
#include "text.h"
#include "win32_window.h"

namespace {

constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = WS_EX_CONTROLPARENT;

bool KeyIsDown(int key) { return GetKeyState(key) < 0; }

// The work area (the screen less the task bar) of the monitor that `window`
// lies on most, or nearest to.
TBounds WorkAreaAround(const TBounds& window) {
    const RECT rect{window.left, window.top, window.left + window.width, window.top + window.height};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &monitor)) return window;
    const RECT& work = monitor.rcWork;
    return {work.left, work.top, work.right - work.left, work.bottom - work.top};
}

}  // namespace

TForm::TForm(TApplication& application) : TControl(""), application_(application) {}

TForm::~TForm() {
    // The controls' windows go with the form's; the controls themselves after.
    if (window_) DestroyWindow(static_cast<HWND>(window_));
}

void* TForm::CreateWindowHandle(void*, const TBounds& bounds) {
    const std::wstring className = WideFromText(className_);
    RegisterControlClass(className, true);
    RECT frame{0, 0, bounds.width, bounds.height};
    AdjustWindowRectEx(&frame, kFormStyle, FALSE, kFormExStyle);
    // The designed place, unless part of the window would lie off the screen
    // there (a small desktop, a task bar at the side).
    const TBounds designed{bounds.left, bounds.top, frame.right - frame.left, frame.bottom - frame.top};
    const TBounds place = PlaceInWorkArea(designed, WorkAreaAround(designed));
    CreateWindowExW(kFormExStyle, className.c_str(), WideFromText(caption_).c_str(), kFormStyle, place.left,
                    place.top, place.width, place.height, nullptr, nullptr, GetModuleHandleW(nullptr),
                    static_cast<TControl*>(this));
    RethrowParkedException();
    if (!window_) throw Exception("Error creating window");
    return window_;
}

void TForm::Show() {
    ShowWindow(static_cast<HWND>(window_), SW_SHOWNORMAL);
    UpdateWindow(static_cast<HWND>(window_));
}

bool TForm::PreTranslateMessage(const void* queued) {
    const auto* message = static_cast<const MSG*>(queued);
    HWND window = static_cast<HWND>(window_);
    if (message->message != WM_KEYDOWN || !window) return false;
    if (message->hwnd != window && !IsChild(window, message->hwnd)) return false;

    switch (message->wParam) {
        case VK_TAB:
            if (KeyIsDown(VK_CONTROL) || KeyIsDown(VK_MENU)) return false;
            return NavigationKey(TNavigationKey::Tab, KeyIsDown(VK_SHIFT));
        case VK_RIGHT:
            return NavigationKey(TNavigationKey::Right, false);
        case VK_DOWN:
            return NavigationKey(TNavigationKey::Down, false);
        case VK_LEFT:
            return NavigationKey(TNavigationKey::Left, false);
        case VK_UP:
            return NavigationKey(TNavigationKey::Up, false);
        case VK_RETURN:
            return NavigationKey(TNavigationKey::Enter, false);
        case VK_ESCAPE:
            return NavigationKey(TNavigationKey::Escape, false);
        default:
            return false;
    }
}

std::intptr_t TForm::WindowProcedure(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    HWND window = static_cast<HWND>(window_);
    switch (message) {
        case WM_ACTIVATE:
            // Like a dialog, the form remembers which control had the focus
            // when it was left (an error box, another program, minimising) and
            // gives it back; the first time, the first control in tab order.
            if (LOWORD(wParam) == WA_INACTIVE) {
                RememberFocus();
            } else if (!HIWORD(wParam)) {
                RestoreFocus();
            }
            return 0;
        case WM_SETFOCUS:
            // The form itself takes no keys: pass the focus on to its control.
            RestoreFocus();
            return 0;
        case WM_SYSCOMMAND:
            // A minimised window may keep its activation while it loses the
            // focus, and then gets no WM_ACTIVATE when it is restored: the
            // focus is remembered and given back around the command itself.
            if ((wParam & 0xFFF0) == SC_MINIMIZE) RememberFocus();
            if ((wParam & 0xFFF0) == SC_RESTORE) {
                const std::intptr_t result = TControl::WindowProcedure(message, wParam, lParam);
                if (GetActiveWindow() == window && (!GetFocus() || GetFocus() == window)) RestoreFocus();
                return result;
            }
            break;
        case WM_DESTROY:
            if (application_.MainForm() == this) application_.Terminate();
            break;
        default:
            break;
    }
    return TControl::WindowProcedure(message, wParam, lParam);
}
