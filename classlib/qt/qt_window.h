#pragma once

// Internal to the class layer: how its controls meet Qt's widgets.
#include <QString>
#include <QWidget>

#include <exception>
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

// Qt must not see an exception unwind through its own frames: what a Qt
// callback catches is reported by the application once the event loop has
// control again.
void ReportLater(std::exception_ptr error) noexcept;

// A key on its way to a widget, as TForm::PreTranslateMessage gets it.
struct TKeyMessage {
    QObject* receiver;
    const QKeyEvent* event;
};
