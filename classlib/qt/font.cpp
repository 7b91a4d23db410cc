#include "font.h"

#include "qt_window.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>

#include <cmath>

// The desktop's own font for programs' windows, in the definition's weight:
// a Linux desktop chooses the face and the size, and the layout follows what
// it chose.
TFont::TFont(const TFontDefinition& definition, int) : font_(new QFont(QApplication::font())) {
    static_cast<QFont*>(font_)->setBold(definition.bold);
}

TFont::~TFont() { delete static_cast<QFont*>(font_); }

int TFont::TextHeight() const {
    return QFontMetrics(*static_cast<QFont*>(font_)).size(0, QStringLiteral("0")).height();
}

int TFont::TextWidth(std::string_view text) const {
    return QFontMetrics(*static_cast<QFont*>(font_)).horizontalAdvance(QStringFromText(text));
}

int TFont::ScreenPixelsPerInch() {
    return static_cast<int>(std::lround(QGuiApplication::primaryScreen()->logicalDotsPerInchY()));
}
