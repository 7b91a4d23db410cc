#include "page_control.h"

#include "headless_window.h"
#include "tab_sheet.h"

namespace {

// The row of tabs: the tab font's text height with room for the tab's frame.
constexpr int kTabFrame = 6;
// The page control's border around the display area.
constexpr int kBorder = 2;

}  // namespace

TNativeWindow* TPageControl::CreateWindowHandle(TNativeWindow* parent, const TBounds& bounds) {
    THeadlessWindow* tabs = MakeWindow(WindowOf(parent), bounds, "");
    tabs->pageControl = true;
    return NativeOf(tabs);
}

TBounds TPageControl::ClientArea() const {
    const THeadlessWindow* tabs = WindowOf(Handle().handle);
    if (!tabs) return {};
    const int tabRow = TextHeightOf(tabs->font) + kTabFrame;
    return {kBorder, tabRow + kBorder, tabs->bounds.width - 2 * kBorder, tabs->bounds.height - tabRow - 2 * kBorder};
}

void TPageControl::ChildCreated(TControl& child) {
    auto* page = dynamic_cast<TTabSheet*>(&child);
    if (!page) return;
    WindowOf(Handle().handle)->tabs.push_back(page->Caption());
    WindowOf(page->Handle().handle)->bounds = ClientArea();
}
