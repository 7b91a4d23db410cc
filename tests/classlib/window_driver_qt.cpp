#include "window_driver.h"

#include "qt_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include <string>

namespace test {

namespace {

QAbstractButton* ButtonOf(const TControl& button) {
    return static_cast<QAbstractButton*>(WidgetOf(button.Handle().handle));
}

// Parking an error queues a call on the application that reports it in an
// error box, as the program's loop does. Here the tests take parked errors
// themselves, and a box would wait for a person: the call is dropped, and
// parking only wakes the loop, as on Windows.
class TNoReports : public QObject {
public:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        return receiver == qApp && event->type() == QEvent::MetaCall;
    }
};

void ProcessEventsWithoutReports(int milliseconds) {
    static TNoReports noReports;
    qApp->installEventFilter(&noReports);
    QCoreApplication::processEvents(QEventLoop::AllEvents, milliseconds);
    // Widgets to be deleted go as the program's loop lets them go; here no
    // loop runs beneath.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qApp->removeEventFilter(&noReports);
}

}  // namespace

void ProcessEvents() { ProcessEventsWithoutReports(0); }

void PostClick(const TControl& button) {
    QMetaObject::invokeMethod(ButtonOf(button), &QAbstractButton::click, Qt::QueuedConnection);
}

void SendClick(const TControl& button) { ButtonOf(button)->click(); }

void PressKey(TKey key, bool shift) {
    // In the order of TKey; Qt names Shift+Tab a key of its own.
    constexpr Qt::Key kKeys[] = {Qt::Key_Tab,   Qt::Key_Right,  Qt::Key_Down,   Qt::Key_Left,
                                 Qt::Key_Up,    Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space};
    Qt::Key qtKey = kKeys[static_cast<int>(key)];
    if (qtKey == Qt::Key_Tab && shift) qtKey = Qt::Key_Backtab;
    const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return;
    QCoreApplication::postEvent(focus, new QKeyEvent(QEvent::KeyPress, qtKey, modifiers));
    QCoreApplication::postEvent(focus, new QKeyEvent(QEvent::KeyRelease, qtKey, modifiers));
    ProcessEvents();
}

void CloseWindow(const TControl& form) {
    WidgetOf(form.Handle().handle)->close();
    ProcessEvents();
}

void RepaintNow(const TControl& control) { WidgetOf(control.Handle().handle)->repaint(); }

bool WindowExists(WindowRef window) { return QApplication::allWidgets().contains(WidgetOf(window.handle)); }

// Makes `window` the active one; the X server shows it when it gets round to
// it, and until then Qt paints nothing.
void Activate(QWidget& window) {
    window.raise();
    window.activateWindow();
    const QDeadlineTimer deadline(10000);
    while (!(window.windowHandle() && window.windowHandle()->isExposed() && window.isActiveWindow()) &&
           !deadline.hasExpired()) {
        ProcessEventsWithoutReports(20);
    }
}

void BringToFront(const TControl& form) { Activate(*WidgetOf(form.Handle().handle)); }

void ActivateAnotherWindow() {
    // Another program's window, as far as the form can tell, made once.
    static QWidget* const other = [] {
        auto* window = new QWidget;
        window->setWindowTitle(QStringLiteral("Another window"));
        window->resize(200, 100);
        window->show();
        return window;
    }();
    Activate(*other);
}

TBounds PlaceOf(const TControl& control) {
    const QRect place = WidgetOf(control.Handle().handle)->geometry();
    return {place.x(), place.y(), place.width(), place.height()};
}

::testing::AssertionResult ScreenShowsOnlyThePageOver(const TControl& control) {
    const QWidget* widget = WidgetOf(control.Handle().handle);
    const QColor page = widget->palette().window().color();
    std::string seen = "no screenshot";
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        ProcessEvents();
        const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
        const QImage shot = widget->screen()
                                ->grabWindow(0, origin.x(), origin.y(), widget->width(), widget->height())
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
        bool onlyPage = !shot.isNull();
        for (int y = 0; y < shot.height() && onlyPage; ++y)
            for (int x = 0; x < shot.width() && onlyPage; ++x)
                if (shot.pixelColor(x, y) != page) {
                    seen = std::to_string(x) + "," + std::to_string(y) + " is " +
                           shot.pixelColor(x, y).name().toStdString();
                    onlyPage = false;
                }
        if (onlyPage) return ::testing::AssertionSuccess();
        QThread::msleep(20);
    }
    return ::testing::AssertionFailure() << seen << ", not the page's " << page.name().toStdString();
}

}  // namespace test
