#pragma once

// Internal to the class layer: how its controls meet Qt's widgets.
#include "font.h"

#include <QBrush>
#include <QFont>
#include <QPainter>
#include <QString>
#include <QWidget>

#include <string_view>

struct TNativeWindow;
class TControl;

// A window as the neutral headers carry it, and back.
inline QWidget* WidgetOf(TNativeWindow* window) noexcept { return reinterpret_cast<QWidget*>(window); }
inline TNativeWindow* NativeOf(QWidget* widget) noexcept { return reinterpret_cast<TNativeWindow*>(widget); }

inline QString QStringFromText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

struct TFont::TNative {
    QFont font;
};

// What a control paints on: the painter of one paint, and the brush of the
// page's background there.
struct TCanvas {
    QPainter& painter;
    QBrush page;
};

// A widget of the class layer's own (the form, a page, a control that paints
// itself), whose events go to the hooks of `control`.
QWidget* NewControlWidget(QWidget* parent, TControl& control, Qt::WindowFlags flags = {});
// The control that a widget of the class layer's own belongs to; null for
// any other object.
TControl* OwnWidgetControl(QObject* object) noexcept;

// Has Qt ask each widget of the class layer's own what it is, and show
// screen readers a page control with its pages and its tab bar with its tabs,
// without the widgets Qt keeps between or beside them. Called before
// the first such widget exists: Qt keeps the first interface it made for a
// widget, and Qt 6.8, with a screen reader listening from the start, makes
// the form's while its window is still being set up.
void UseOwnAccessibleInterfaces();

// Gives screen readers the control's name and what it is.
void ExposeToScreenReaders(QWidget& widget, const TControl& control);
