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

}  // namespace

TNativeWindow* TButton::CreateWindowHandle(TNativeWindow* parent, const TBounds& bounds) {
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
    return NativeOf(button);
}
