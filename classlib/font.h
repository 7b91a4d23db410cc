#pragma once

#include "definition.h"

#include <memory>
#include <string_view>

// A font of the window system, released with the object.
class TFont {
public:
    // `height` is the scaled character height (negative) for this screen.
    // Where the desktop has a font of its own for programs' windows (Linux),
    // that font is used at the desktop's size, in the definition's weight,
    // and `height` is not used.
    TFont(const TFontDefinition& definition, int height);
    ~TFont();
    TFont(const TFont&) = delete;
    TFont& operator=(const TFont&) = delete;

    // The window system's font, defined by each backend.
    struct TNative;
    const TNative& Native() const noexcept { return *native_; }

    // The height of "0" in this font on the screen, in pixels.
    int TextHeight() const;
    // The width of `text` in this font on the screen, in pixels.
    int TextWidth(std::string_view text) const;

    // The screen's density, in pixels per inch.
    static int ScreenPixelsPerInch();

private:
    std::unique_ptr<TNative> native_;
};
