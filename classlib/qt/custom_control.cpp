#include "custom_control.h"

#include "qt_window.h"

// Qt's widgets have no class names of their own: the name is not used.
TNativeWindow* TCustomControl::CreateWindowHandle(TNativeWindow* parent, const TBounds& bounds) {
    QWidget* widget = NewControlWidget(WidgetOf(parent), *this);
    // The control's painting covers it whole: nothing beneath it is drawn.
    widget->setAttribute(Qt::WA_OpaquePaintEvent);
    widget->setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
    return NativeOf(widget);
}
