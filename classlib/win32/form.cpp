#include "form.h"

#include "placement.h"
#include "text.h"
#include "win32_window.h"

namespace {

constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = WS_EX_CONTROLPARENT;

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

TNativeWindow* TForm::CreateWindowHandle(TNativeWindow*, const TBounds& bounds) {
    const std::wstring className = WideFromText(className_);
    RegisterControlClass(className, TClassLook::PageBackground, true);
    RECT frame{0, 0, bounds.width, bounds.height};
    AdjustWindowRectEx(&frame, kFormStyle, FALSE, kFormExStyle);
    // The designed place, unless part of the window would lie off the screen
    // there (a small desktop, a task bar at the side).
    const TBounds designed{bounds.left, bounds.top, frame.right - frame.left, frame.bottom - frame.top};
    const TBounds place = PlaceInWorkArea(designed, WorkAreaAround(designed));
    return NativeOf(CreateWindowExW(kFormExStyle, className.c_str(), WideFromText(caption_).c_str(), kFormStyle,
                                    place.left, place.top, place.width, place.height, nullptr, nullptr,
                                    GetModuleHandleW(nullptr), nullptr));
}

void TForm::Show() {
    HWND window = HwndOf(Handle().handle);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
}
