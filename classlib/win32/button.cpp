#include "button.h"

#include "text.h"
#include "win32_window.h"

namespace {

// The system's push-button procedure, which every button's own one passes on to.
WNDPROC systemButtonProcedure = nullptr;

// The button class takes a double click's second press as one more press,
// and so clicks twice; for these buttons a double click is one click. Keys
// are not touched: each Enter or Space stays a click.
LRESULT CALLBACK ButtonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDBLCLK) return 0;
    return CallWindowProcW(systemButtonProcedure, window, message, wParam, lParam);
}

}  // namespace

TNativeWindow* TButton::CreateWindowHandle(TNativeWindow* parent, const TBounds& bounds) {
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_PUSHBUTTON | (TabStop() ? WS_TABSTOP : 0);
    HWND button = CreateWindowExW(0, L"BUTTON", WideFromText(caption_).c_str(), style, bounds.left, bounds.top,
                                  bounds.width, bounds.height, HwndOf(parent), nullptr, GetModuleHandleW(nullptr),
                                  nullptr);
    if (button) {
        const auto previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ButtonProcedure)));
        if (!systemButtonProcedure) systemButtonProcedure = previous;
    }
    return NativeOf(button);
}
