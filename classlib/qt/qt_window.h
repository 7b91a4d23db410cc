#pragma once

// Internal to the class layer: how its controls meet Qt's widgets.
#include <QString>
#include <QWidget>

#include <string>
#include <string_view>

class QKeyEvent;
class TControl;

inline QWidget* WidgetOf(void* handle) noexcept { return static_cast<QWidget*>(handle); }

inline QString QStringFromText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Ties `widget` to `control`: the widget's events go to the control's
// WindowProcedure, and the control can be found from the widget.
void AttachControl(QWidget* widget, TControl* control);

// A key on its way to a widget, as TForm::PreTranslateMessage gets it.
struct TKeyMessage {
    QObject* receiver;
    const QKeyEvent* event;
};
