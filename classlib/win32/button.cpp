#include "button.h"

#include "text.h"
#include "win32_window.h"

// The system's push button; the class layer's one procedure in front of
// every system control's (control.cpp) keeps a double click to one click.
TNativeWindow* TButton::CreateWindowHandle(TNativeWindow* parent, const TBounds& bounds) {
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_PUSHBUTTON | (TabStop() ? WS_TABSTOP : 0);
    return NativeOf(CreateWindowExW(0, L"BUTTON", WideFromText(caption_).c_str(), style, bounds.left, bounds.top,
                                    bounds.width, bounds.height, HwndOf(parent), nullptr, GetModuleHandleW(nullptr),
                                    nullptr));
}
