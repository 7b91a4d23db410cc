#include "page_control.h"

#include "exceptions.h"
#include "system_library.h"
#include "tab_sheet.h"
#include "text.h"
#include "win32_window.h"

#include <commctrl.h>

namespace {

// The common-controls library is not one of the DLLs that Windows only ever
// takes from the system folder, so it is loaded from there explicitly instead
// of being imported (an import would be looked for beside the executable
// first), for the tab control's class.
void EnsureTabControlClass() {
    using InitFunction = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    auto* init = reinterpret_cast<InitFunction>(SystemLibrary(L"comctl32.dll").Function("InitCommonControlsEx"));
    const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_TAB_CLASSES};
    if (!init || !init(&classes)) throw Exception("Cannot load the common controls");
}

}  // namespace

TNativeWindow* TPageControl::CreateWindowHandle(TNativeWindow* parent, const TBounds& bounds) {
    EnsureTabControlClass();
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | (TabStop() ? WS_TABSTOP : 0);
    return NativeOf(CreateWindowExW(WS_EX_CONTROLPARENT, WC_TABCONTROLW, L"", style, bounds.left, bounds.top,
                                    bounds.width, bounds.height, HwndOf(parent), nullptr, GetModuleHandleW(nullptr),
                                    nullptr));
}

TBounds TPageControl::ClientArea() const {
    HWND tabs = HwndOf(Handle().handle);
    RECT area{};
    GetClientRect(tabs, &area);
    TabCtrl_AdjustRect(tabs, FALSE, &area);
    return {area.left, area.top, area.right - area.left, area.bottom - area.top};
}

void TPageControl::ChildCreated(TControl& child) {
    auto* page = dynamic_cast<TTabSheet*>(&child);
    if (!page) return;
    HWND tabs = HwndOf(Handle().handle);
    std::wstring caption = WideFromText(page->Caption());
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = caption.data();
    const int index = TabCtrl_GetItemCount(tabs);
    SendMessageW(tabs, TCM_INSERTITEMW, index, reinterpret_cast<LPARAM>(&item));
    // The tabs' height is known only now that the tab exists: fit the page.
    const TBounds area = ClientArea();
    MoveWindow(HwndOf(page->Handle().handle), area.left, area.top, area.width, area.height, TRUE);
    if (index == 0) TabCtrl_SetCurSel(tabs, 0);
}
