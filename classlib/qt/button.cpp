#include "button.h"

#include "qt_window.h"

#include <QPushButton>

TButton::TButton(std::string_view name, std::string_view caption) : TControl(name), caption_(caption) {}

void TButton::Click() {
    if (OnClick) OnClick(this);
}

void* TButton::CreateWindowHandle(void* parent, const TBounds& bounds) {
    auto* button = new QPushButton(QStringFromText(caption_), WidgetOf(parent));
    button->setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
    // No button is a default button; Enter is the form's to handle.
    button->setAutoDefault(false);
    button->setFocusPolicy(TabStop() ? Qt::StrongFocus : Qt::ClickFocus);
    QObject::connect(button, &QPushButton::clicked, [this] {
        try {
            Click();
        } catch (...) {
            ReportLater(std::current_exception());
        }
    });
    return button;
}
