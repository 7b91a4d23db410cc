#include "control.h"
#include "qt_window.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

QAccessible::Role QtRole(TAccessibleRole role) noexcept {
    switch (role) {
        case TAccessibleRole::Client:
            break;
        case TAccessibleRole::Window:
            return QAccessible::Window;
        case TAccessibleRole::PageTabList:
            return QAccessible::PageTabList;
        case TAccessibleRole::Page:
            return QAccessible::PropertyPage;
        case TAccessibleRole::PushButton:
            return QAccessible::PushButton;
        case TAccessibleRole::Graphic:
            return QAccessible::Graphic;
    }
    return QAccessible::Client;
}

// Qt asks its factories, the last installed first, for the interface of an
// object the first time a screen reader wants it. A widget of the class
// layer's own is a plain QWidget to Qt, which would call it a client area:
// its control says what it is.
QAccessibleInterface* OwnWidgetInterface(const QString&, QObject* object) {
    const TControl* control = OwnWidgetControl(object);
    if (!control) return nullptr;
    try {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QtRole(control->AccessibleRole()));
    } catch (...) {
        // Out of memory: Qt's own interface stands.
        return nullptr;
    }
}

}  // namespace

void UseOwnAccessibleInterfaces() {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&OwnWidgetInterface);
        return true;
    }();
    static_cast<void>(factoryInstalled);
}

// Qt's own widgets (push buttons, the tab widget with its tab bar of page
// tabs) already say what they are; they only get the control's name.
void ExposeToScreenReaders(QWidget& widget, const TControl& control) {
    if (!control.AccessibleName().empty()) widget.setAccessibleName(QStringFromText(control.AccessibleName()));
}
