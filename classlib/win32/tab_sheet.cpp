#include "tab_sheet.h"

#include "text.h"
#include "win32_window.h"

namespace {
constexpr wchar_t kClassName[] = L"TTabSheet";
}

TNativeWindow* TTabSheet::CreateWindowHandle(TNativeWindow* parent, const TBounds& bounds) {
    RegisterControlClass(kClassName, TClassLook::PageBackground);
    // The page's caption is also its window text, so that tools can read it.
    return NativeOf(CreateWindowExW(WS_EX_CONTROLPARENT, kClassName, WideFromText(caption_).c_str(),
                                    WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, bounds.left,
                                    bounds.top, bounds.width, bounds.height, HwndOf(parent), nullptr,
                                    GetModuleHandleW(nullptr), nullptr));
}
