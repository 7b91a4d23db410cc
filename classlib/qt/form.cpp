#include "form.h"

#include "placement.h"
#include "qt_window.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {

// Puts the window's outer top-left corner at `left`, `top` in device pixels,
// moved just enough to be whole in its screen's work area. Where the window
// system places windows itself (Wayland), it is left to do so.
void PlaceOnScreen(QWidget& window, int left, int top) {
    if (QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))) return;
    QScreen* screen = QGuiApplication::screenAt(QPoint(left, top));
    if (!screen) screen = QGuiApplication::primaryScreen();
    // Qt places windows in device-independent pixels.
    const double ratio = screen->devicePixelRatio();
    const QSize size = window.frameGeometry().size();
    const TBounds designed{static_cast<int>(std::lround(left / ratio)), static_cast<int>(std::lround(top / ratio)),
                           size.width(), size.height()};
    const QRect area = screen->availableGeometry();
    const TBounds place = PlaceInWorkArea(designed, {area.x(), area.y(), area.width(), area.height()});
    window.move(place.left, place.top);
}

}  // namespace

TNativeWindow* TForm::CreateWindowHandle(TNativeWindow*, const TBounds& bounds) {
    // A thin fixed frame with a system menu, a minimise and a close button:
    // no maximise button, and the size cannot be changed.
    QWidget* window = NewControlWidget(nullptr, *this,
                                       Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                           Qt::WindowCloseButtonHint);
    // A window the reader closes goes, as on the other window systems: its
    // control hears Closing once, as the window is destroyed.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(QStringFromText(className_));
    window->setWindowTitle(QStringFromText(caption_));
    window->setFixedSize(bounds.width, bounds.height);
    PlaceOnScreen(*window, bounds.left, bounds.top);
    return NativeOf(window);
}

void TForm::Show() {
    // The first control in tab order has the focus once the window is active.
    RestoreFocus();
    WidgetOf(Handle().handle)->show();
}
