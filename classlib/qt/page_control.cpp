/*
 * Backs a page control with a Qt tab widget. Each child that is a tab sheet becomes a tab under
 * its caption. The client area is the current page's geometry, in its parent's coordinates.
 */
#include "page_control.h"

#include "qt_window.h"
#include "tab_sheet.h"

#include <QTabWidget>

TNativeWindow* TPageControl::CreateWindowHandle(TNativeWindow* parent, const TBounds& bounds) {
    auto* tabs = new QTabWidget(WidgetOf(parent));
    tabs->setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
    return NativeOf(tabs);
}

TBounds TPageControl::ClientArea() const {
    const auto* tabs = static_cast<QTabWidget*>(WidgetOf(Handle().handle));
    if (!tabs) return {};
    const QWidget* page = tabs->currentWidget();
    // With no page yet, the area is the whole widget's, from 0, 0.
    if (!page) return TControl::ClientArea();
    const QRect area = page->geometry();
    return {area.x(), area.y(), area.width(), area.height()};
}

void TPageControl::ChildCreated(TControl& child) {
    auto* page = dynamic_cast<TTabSheet*>(&child);
    if (!page) return;
    auto* tabs = static_cast<QTabWidget*>(WidgetOf(Handle().handle));
    tabs->addTab(WidgetOf(page->Handle().handle), QStringFromText(page->Caption()));
}
