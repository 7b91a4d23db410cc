#include "form.h"

#include "application.h"
#include "font.h"
#include "placement.h"
#include "qt_window.h"

#include <QGuiApplication>
#include <QKeyEvent>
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

TForm::TForm(TApplication& application) : TControl(""), application_(application) {}

TForm::~TForm() {
    // The controls' widgets go with the form's; the controls themselves after.
    delete WidgetOf(window_);
}

void* TForm::CreateWindowHandle(void*, const TBounds& bounds) {
    // A thin fixed frame with a system menu, a minimise and a close button:
    // no maximise button, and the size cannot be changed.
    auto* window = new QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                            Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                            Qt::WindowCloseButtonHint);
    window_ = window;
    window->setObjectName(QStringFromText(className_));
    window->setWindowTitle(QStringFromText(caption_));
    window->setFixedSize(bounds.width, bounds.height);
    PlaceOnScreen(*window, bounds.left, bounds.top);
    AttachControl(window, this);
    return window;
}

void TForm::Show() {
    // The first control in tab order has the focus once the window is active.
    RestoreFocus();
    WidgetOf(window_)->show();
}

bool TForm::PreTranslateMessage(const void* queued) {
    const auto& key = *static_cast<const TKeyMessage*>(queued);
    const auto* receiver = qobject_cast<const QWidget*>(key.receiver);
    if (!window_ || !receiver || receiver->window() != WidgetOf(window_)) return false;
    if (key.event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;

    switch (key.event->key()) {
        case Qt::Key_Tab:
            return NavigationKey(TNavigationKey::Tab, false);
        case Qt::Key_Backtab:  // Shift+Tab
            return NavigationKey(TNavigationKey::Tab, true);
        case Qt::Key_Right:
            return NavigationKey(TNavigationKey::Right, false);
        case Qt::Key_Down:
            return NavigationKey(TNavigationKey::Down, false);
        case Qt::Key_Left:
            return NavigationKey(TNavigationKey::Left, false);
        case Qt::Key_Up:
            return NavigationKey(TNavigationKey::Up, false);
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return NavigationKey(TNavigationKey::Enter, false);
        case Qt::Key_Escape:
            return NavigationKey(TNavigationKey::Escape, false);
        default:
            return false;
    }
}

std::intptr_t TForm::WindowProcedure(unsigned message, std::uintptr_t, std::intptr_t) {
    switch (message) {
        case QEvent::WindowDeactivate:
            // The form remembers which control had the focus when it was left
            // (an error box, another program, minimising) and gives it back.
            RememberFocus();
            return 0;
        case QEvent::WindowActivate:
            RestoreFocus();
            return 0;
        case QEvent::Close:
            if (application_.MainForm() == this) application_.Terminate();
            return 0;
        default:
            return 0;
    }
}
