/*
 * Gives each tab page a headless window that calls hooks and paints the page background.
 */
#include "tab_sheet.h"

#include "headless_window.h"

TNativeWindow* TTabSheet::CreateWindowHandle(TNativeWindow* parent, const TBounds& bounds) {
    THeadlessWindow* page = MakeWindow(WindowOf(parent), bounds, caption_);
    page->callsHooks = true;
    page->pageBackground = true;
    return NativeOf(page);
}
