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
            : QWidget(parent, flags), control_(&control) {}

        // The widget goes, closed by the reader or with its parent's: its
        // control hears it before the children do, as on the other window
        // systems. Qt tells the widget's own class nothing once its
        // destructor has begun, so this is the widget's last word.
        ~TControlWidget() override {
            if (!control_) return;
            TControl& control = *control_;
            Detach();
            Tell([&] { control.Closing(); });
        }

        TControl* Control() const noexcept { return control_; }
        // Nothing more of this widget reaches the control.
        void Detach() noexcept {
            if (control_ && control_->window_ == NativeOf(this)) control_->window_ = nullptr;
            control_ = nullptr;
        }

    protected:
        bool event(QEvent* event) override {
            if (control_) {
                switch (event->type()) {
                    case QEvent::WindowActivate:
                        if (!Tell([this] { control_->Activated(); })) return true;
                        break;
                    case QEvent::WindowDeactivate:
                        if (!Tell([this] { control_->Deactivated(); })) return true;
                        break;
                    default:
                        break;
                }
            }
            return QWidget::event(event);
        }

        void paintEvent(QPaintEvent*) override {
            if (!control_) return;
            Tell([this] {
                QPainter painter(this);
                TCanvas canvas{painter, palette().window()};
                control_->Paint(canvas);
            });
        }

    private:
        // Runs a hook; false when it failed and its error is parked.
        template <class Hook>
        static bool Tell(Hook hook) noexcept {
            try {
                hook();
                return true;
            } catch (...) {
                ParkException(std::current_exception());
                return false;
            }
        }

        TControl* control_;
    };

    static void Attach(QWidget* widget, TControl& control) {
        control.window_ = NativeOf(widget);
        // A system widget (a push button, the tab widget) may go before its
        // control, with its parent's; a widget of our own says so itself.
        if (!dynamic_cast<TControlWidget*>(widget)) {
            QObject::connect(widget, &QObject::destroyed, [&control, widget] {
                if (control.window_ == NativeOf(widget)) control.window_ = nullptr;
            });
        }
    }

    // Unlinks the control's widget: nothing of its end reaches the control.
    static void Detach(TControl& control) noexcept {
        if (auto* own = dynamic_cast<TControlWidget*>(WidgetOf(control.window_))) own->Detach();
        control.window_ = nullptr;
    }
};

QWidget* NewControlWidget(QWidget* parent, TControl& control, Qt::WindowFlags flags) {
    UseOwnAccessibleInterfaces();
    return new TWindowEvents::TControlWidget(parent, control, flags);
}

TControl* OwnWidgetControl(QObject* object) noexcept {
    const auto* widget = dynamic_cast<const TWindowEvents::TControlWidget*>(object);
    return widget ? widget->Control() : nullptr;
}

void FillWithPageColour(TCanvas& canvas, const TBounds& area) {
    canvas.painter.fillRect(area.left, area.top, area.width, area.height, canvas.page);
}

void TControl::AttachWindow(TNativeWindow* window) {
    TWindowEvents::Attach(WidgetOf(window), *this);
    ExposeToScreenReaders(*WidgetOf(window), *this);
}

void TControl::ReleaseWindow() noexcept {
    QWidget* widget = WidgetOf(window_);
    if (!widget) return;
    // Unlinked first, so that the widget's end reaches no control that is
    // dying; its children go with it.
    TWindowEvents::Detach(*this);
    delete widget;
}

void TControl::UseFont(const TFont& font) {
    if (window_) WidgetOf(window_)->setFont(font.Native().font);
}

bool TControl::Focused() const noexcept { return window_ && WidgetOf(window_)->hasFocus(); }

void TControl::SetFocus() noexcept {
    if (window_) WidgetOf(window_)->setFocus(Qt::TabFocusReason);
}

TBounds TControl::ClientArea() const {
    if (!window_) return {};
    const QRect area = WidgetOf(window_)->rect();
    return {0, 0, area.width(), area.height()};
}
