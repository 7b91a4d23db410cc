#include "button.h"

#include "parked_exception.h"
#include "qt_window.h"

#include <QMouseEvent>
#include <QPushButton>

namespace {

// A double click is one click: Qt's buttons take its second press as another.
class TPushButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
};

// True while a click's handler runs; a click that arrives meanwhile (from a
// box the handler shows) is dropped rather than run inside the first.
bool clickRunning = false;

class ClickRunning {
public:
    ClickRunning() noexcept { clickRunning = true; }
    ~ClickRunning() { clickRunning = false; }
    ClickRunning(const ClickRunning&) = delete;
    ClickRunning& operator=(const ClickRunning&) = delete;
};

}  // namespace

TButton::TButton(std::string_view name, std::string_view caption) : TControl(name), caption_(caption) {}

void TButton::Click() {
    if (!OnClick || clickRunning) return;
    const ClickRunning running;
    OnClick(this);
}

void* TButton::CreateWindowHandle(void* parent, const TBounds& bounds) {
    auto* button = new TPushButton(QStringFromText(caption_), WidgetOf(parent));
    button->setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
    // No button is a default button; Enter is the form's to handle.
    button->setAutoDefault(false);
    button->setFocusPolicy(TabStop() ? Qt::StrongFocus : Qt::ClickFocus);
    QObject::connect(button, &QPushButton::clicked, [this] {
        try {
            Click();
        } catch (...) {
            ParkException(std::current_exception());
        }
    });
    return button;
}
