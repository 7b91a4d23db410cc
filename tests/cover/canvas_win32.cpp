/*
 * Implements the test canvas with Win32 GDI: a DIB section is selected into a memory DC, and that
 * DC goes to the class layer through TCanvas. Drawing reaches the pixels through the DC, while
 * Fill and Colours read or write the DIB bits directly, so each calls GdiFlush first. At 8 bits a
 * pixel each pixel is an index into the table given at construction, and Colours maps indices back
 * through it.
 */
#include "canvas.h"

#include "win32_window.h"

#include <algorithm>

// A memory DC over a top-down DIB section.
struct Canvas::TSurface {
    int width, height, bitsPerPixel;
    std::vector<Rgb> table;
    HBITMAP bitmap = nullptr;
    void* bits = nullptr;
    HDC dc = nullptr;
    HGDIOBJ previous = nullptr;
    std::size_t stride = 0;
    TCanvas canvas{};

    // Rows are stride bytes apart; the DIB is top-down, so row 0 is the top row.
    std::uint8_t* Row(int y) const { return static_cast<std::uint8_t*>(bits) + static_cast<std::size_t>(y) * stride; }
};

Canvas::Canvas(int width, int height, int bitsPerPixel, const std::vector<Rgb>& table)
    : surface_(new TSurface{width, height, bitsPerPixel, table}) {
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } format{};
    // The negative height makes the DIB top-down; the colour count is set only for 8 bits a pixel.
    format.header = {sizeof format.header, width, -height, 1, static_cast<WORD>(bitsPerPixel), BI_RGB, 0, 0, 0,
                     static_cast<DWORD>(bitsPerPixel == 8 ? table.size() : 0), 0};
    // RGBQUAD holds blue, green, red: 0x112233 becomes {0x33, 0x22, 0x11, 0}.
    for (std::size_t i = 0; i < table.size(); ++i)
        format.colours[i] = {static_cast<BYTE>(table[i]), static_cast<BYTE>(table[i] >> 8),
                             static_cast<BYTE>(table[i] >> 16), 0};
    TSurface& s = *surface_;
    s.bitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&format), DIB_RGB_COLORS, &s.bits, nullptr, 0);
    s.dc = CreateCompatibleDC(nullptr);
    s.previous = SelectObject(s.dc, s.bitmap);
    // Rows are padded to whole 32-bit words: width 137 at 8 bits gives (1096 + 31) / 32 * 4 = 140
    // bytes.
    s.stride = (static_cast<std::size_t>(width) * bitsPerPixel + 31) / 32 * 4;
    s.canvas.dc = s.dc;
}

Canvas::~Canvas() {
    // The original bitmap goes back into the DC before the DC and the DIB are deleted.
    SelectObject(surface_->dc, surface_->previous);
    DeleteDC(surface_->dc);
    DeleteObject(surface_->bitmap);
}

TCanvas& Canvas::Native() { return surface_->canvas; }

void Canvas::ClipTo(const TBounds& area) {
    HRGN region = CreateRectRgn(area.left, area.top, area.left + area.width, area.top + area.height);
    // The DC keeps its own copy of the region, so the handle can be deleted right away.
    SelectClipRgn(surface_->dc, region);
    DeleteObject(region);
}

void Canvas::Fill(Rgb colour) {
    GdiFlush();
    const TSurface& s = *surface_;
    // The colour's position in the table, used only at 8 bits a pixel.
    const auto index = static_cast<std::uint8_t>(std::find(s.table.begin(), s.table.end(), colour) - s.table.begin());
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            if (s.bitsPerPixel == 8)
                s.Row(y)[x] = index;
            else
                reinterpret_cast<std::uint32_t*>(s.Row(y))[x] = colour;
        }
}

std::vector<Rgb> Canvas::Colours() const {
    GdiFlush();
    const TSurface& s = *surface_;
    std::vector<Rgb> colours;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            colours.push_back(s.bitsPerPixel == 8 ? s.table[s.Row(y)[x]]
                                                  : reinterpret_cast<const std::uint32_t*>(s.Row(y))[x] & 0xFFFFFF);
    return colours;
}

int Canvas::ScreenBitsPerPixel() {
    HDC screen = GetDC(nullptr);
    // Bits per plane times the number of planes gives the screen's depth.
    const int bits = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
    ReleaseDC(nullptr, screen);
    return bits;
}
