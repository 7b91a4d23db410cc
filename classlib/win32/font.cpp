#include "font.h"

#include "exceptions.h"
#include "text.h"
#include "win32_window.h"

namespace {

// The screen's device context for the measuring of one text, released on
// every way out.
class ScreenText {
public:
    explicit ScreenText(HFONT font) : screen_(GetDC(nullptr)), previous_(SelectObject(screen_, font)) {}
    ~ScreenText() {
        SelectObject(screen_, previous_);
        ReleaseDC(nullptr, screen_);
    }
    ScreenText(const ScreenText&) = delete;
    ScreenText& operator=(const ScreenText&) = delete;

    SIZE Extent(std::wstring_view text) const {
        SIZE size{};
        GetTextExtentPoint32W(screen_, text.data(), static_cast<int>(text.size()), &size);
        return size;
    }

private:
    HDC screen_;
    HGDIOBJ previous_;
};

}  // namespace

TFont::TFont(const TFontDefinition& definition, int height) : native_(std::make_unique<TNative>()) {
    // The captions are Cyrillic: asking for the Cyrillic character set gets
    // the right face on any system, not only on one whose default is Cyrillic.
    native_->handle = CreateFontW(height, 0, 0, 0, definition.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                                  RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                  DEFAULT_PITCH | FF_DONTCARE, WideFromText(definition.name).c_str());
    if (!native_->handle) throw Exception("Cannot create font " + std::string(definition.name));
}

TFont::~TFont() { DeleteObject(native_->handle); }

int TFont::TextHeight() const { return ScreenText(native_->handle).Extent(L"0").cy; }

int TFont::TextWidth(std::string_view text) const { return ScreenText(native_->handle).Extent(WideFromText(text)).cx; }

int TFont::ScreenPixelsPerInch() {
    HDC screen = GetDC(nullptr);
    const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return pixelsPerInch;
}
