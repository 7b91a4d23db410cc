/*
 * Fixed-cell fonts: the height is kept as a positive pixel count, and each UTF-8 character is half
 * that height wide, rounded up.
 */
#include "font.h"

#include "headless_window.h"

#include <cstdlib>

int TextHeightOf(const TFont::TNative& font) noexcept { return font.height + 2; }

TFont::TFont(const TFontDefinition& definition, int height)
    : native_(std::make_unique<TNative>(TNative{std::abs(height), definition.bold})) {}

TFont::~TFont() = default;

int TFont::TextHeight() const { return TextHeightOf(*native_); }

int TFont::TextWidth(std::string_view text) const {
    int characters = 0;
    for (const char byte : text) {
        // UTF-8: every byte but a continuation byte starts a character.
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++characters;
    }
    // A height of 13 gives cells 7 wide, so "héllo" (six bytes, five characters) measures 35
    // pixels.
    return characters * ((native_->height + 1) / 2);
}

int TFont::ScreenPixelsPerInch() { return ScreenDensity(); }
