#include "font.h"

#include "qt_window.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>

#include <cmath>

// The desktop's own font for programs' windows, in the definition's weight:
// a Linux desktop chooses the face and the size, and the layout follows what
// it chose.
TFont::TFont(const TFontDefinition& definition, int) : native_(std::make_unique<TNative>(QApplication::font())) {
    native_->font.setBold(definition.bold);
}

TFont::~TFont() = default;

int TFont::TextHeight() const { return QFontMetrics(native_->font).size(0, QStringLiteral("0")).height(); }

int TFont::TextWidth(std::string_view text) const {
    return QFontMetrics(native_->font).horizontalAdvance(QStringFromText(text));
}

int TFont::ScreenPixelsPerInch() {
    return static_cast<int>(std::lround(QGuiApplication::primaryScreen()->logicalDotsPerInchY()));
}
