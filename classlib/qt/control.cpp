#include "control.h"

#include "canvas.h"
#include "parked_exception.h"
#include "qt_window.h"

#include <QEvent>

// Every widget of the class layer's own turns its events into the hooks of
// its control. Nothing thrown may cross back into Qt, so errors are parked
// for the loop to report.
struct TWindowEvents {
    class TControlWidget : public QWidget {
    public:
        TControlWidget(QWidget* parent, TControl& control, Qt::WindowFlags flags)
            : QWidget(parent, flags), control_(control) {}

        TControl& Control() const noexcept { return control_; }

    protected:
        bool event(QEvent* event) override {
            try {
                switch (event->type()) {
                    case QEvent::WindowActivate:
                        control_.Activated();
                        break;
                    case QEvent::WindowDeactivate:
                        control_.Deactivated();
                        break;
                    case QEvent::Close:
                        control_.Closing();
                        break;
                    default:
                        break;
                }
            } catch (...) {
                ParkException(std::current_exception());
                return true;
            }
            return QWidget::event(event);
        }

        void paintEvent(QPaintEvent*) override {
            try {
                QPainter painter(this);
                TCanvas canvas{painter, palette().window()};
                control_.Paint(canvas);
            } catch (...) {
                ParkException(std::current_exception());
            }
        }

    private:
        TControl& control_;
    };

    static void Attach(QWidget* widget, TControl& control) {
        control.window_ = NativeOf(widget);
        // The widget may go before the control, with its parent's.
        QObject::connect(widget, &QObject::destroyed, [&control] { control.window_ = nullptr; });
    }
};

QWidget* NewControlWidget(QWidget* parent, TControl& control, Qt::WindowFlags flags) {
    UseOwnAccessibleInterfaces();
    return new TWindowEvents::TControlWidget(parent, control, flags);
}

TControl* OwnWidgetControl(QObject* object) noexcept {
    const auto* widget = dynamic_cast<const TWindowEvents::TControlWidget*>(object);
    return widget ? &widget->Control() : nullptr;
}

void FillWithPageColour(TCanvas& canvas, const TBounds& area) {
    canvas.painter.fillRect(area.left, area.top, area.width, area.height, canvas.page);
}

void TControl::AttachWindow(TNativeWindow* window) {
    TWindowEvents::Attach(WidgetOf(window), *this);
    ExposeToScreenReaders(*WidgetOf(window), *this);
}

void TControl::ReleaseWindow() noexcept {
    // Its children go with it.
    delete WidgetOf(window_);
}

void TControl::UseFont(const TFont& font) { WidgetOf(window_)->setFont(font.Native().font); }

bool TControl::Focused() const noexcept { return window_ && WidgetOf(window_)->hasFocus(); }

void TControl::SetFocus() noexcept { WidgetOf(window_)->setFocus(Qt::TabFocusReason); }

TBounds TControl::ClientArea() const {
    const QRect area = WidgetOf(window_)->rect();
    return {0, 0, area.width(), area.height()};
}
