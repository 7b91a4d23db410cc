/*
 * Registers the window class named for the control on first use, with the class layer's shared
 * procedure, then creates a visible child window at the given bounds.
 */
#include "custom_control.h"

#include "text.h"
#include "win32_window.h"

TNativeWindow* TCustomControl::CreateWindowHandle(TNativeWindow* parent, const TBounds& bounds) {
    const std::wstring className = WideFromText(className_);
    // PaintedWhole gives the class no background brush, so Paint covers the whole area.
    RegisterControlClass(className, TClassLook::PaintedWhole);
    return NativeOf(CreateWindowExW(0, className.c_str(), L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, bounds.left,
                                    bounds.top, bounds.width, bounds.height, HwndOf(parent), nullptr,
                                    GetModuleHandleW(nullptr), nullptr));
}
