#include "control.h"

#include "exceptions.h"
#include "font.h"
#include "parked_exception.h"
#include "qt_window.h"

#include <QEvent>
#include <QVariant>

namespace {
constexpr char kControlProperty[] = "TervalenControl";

TControl* ControlFromObject(const QObject* object) noexcept {
    return static_cast<TControl*>(object->property(kControlProperty).value<void*>());
}
}  // namespace

// The one event filter of every widget the class layer makes: hands each
// event to the control the widget belongs to. Nothing thrown may cross back
// into Qt, so errors are parked for the loop to report.
struct TWindowProcedure : QObject {
    bool eventFilter(QObject* watched, QEvent* event) override {
        TControl* control = ControlFromObject(watched);
        if (!control || control->window_ != watched) return false;
        try {
            return control->WindowProcedure(event->type(), reinterpret_cast<std::uintptr_t>(event), 0) != 0;
        } catch (...) {
            ParkException(std::current_exception());
            return true;
        }
    }
};

void AttachControl(QWidget* widget, TControl* control) {
    static TWindowProcedure procedure;
    widget->setProperty(kControlProperty, QVariant::fromValue(static_cast<void*>(control)));
    widget->installEventFilter(&procedure);
}

TControl::TControl(std::string_view name) : name_(name) {}

// A control's widget goes with its parent's; the form deletes its own.
TControl::~TControl() = default;

void TControl::CreateIn(TControl& parent, const TBounds& bounds, const TFont& font) {
    parent_ = &parent;
    font_ = &font;
    window_ = CreateWindowHandle(parent.window_, bounds);
    if (!window_) throw Exception("Error creating window " + name_);
    AttachControl(WidgetOf(window_), this);
    UseFont(font);
    parent.children_.push_back(this);
    parent.ChildCreated(*this);
}

void TControl::UseFont(const TFont& font) { WidgetOf(window_)->setFont(*static_cast<const QFont*>(font.Handle())); }

bool TControl::Focused() const noexcept { return window_ && WidgetOf(window_)->hasFocus(); }

void TControl::SetFocus() noexcept { WidgetOf(window_)->setFocus(Qt::TabFocusReason); }

TBounds TControl::ClientArea() const {
    const QRect area = WidgetOf(window_)->rect();
    return {0, 0, area.width(), area.height()};
}

void TControl::ChildCreated(TControl&) {}

void TControl::Click() {}

std::intptr_t TControl::WindowProcedure(unsigned, std::uintptr_t, std::intptr_t) { return 0; }
