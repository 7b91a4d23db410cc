#include "jpeg_image.h"

#include "exceptions.h"
#include "jpeg_decoder.h"

#include <windows.h>

#include <type_traits>

namespace {

// Palette devices keep 20 static colours of their 256 for the system.
constexpr int PaletteColours = 236;

struct GdiObjectDeleter {
    void operator()(HGDIOBJ object) const noexcept { DeleteObject(object); }
};
template <class Handle>
using GdiObject = std::unique_ptr<std::remove_pointer_t<Handle>, GdiObjectDeleter>;

struct MemoryDcDeleter {
    void operator()(HDC dc) const noexcept { DeleteDC(dc); }
};
using MemoryDc = std::unique_ptr<std::remove_pointer_t<HDC>, MemoryDcDeleter>;

// An object selected into a device context until the end of the scope.
class Selection {
public:
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~Selection() { SelectObject(dc_, previous_); }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// The picture's palette realised on a palette device for one paint, as a
// background palette: the window, not a picture inside it, owns the
// foreground. Without a palette nothing is selected.
class RealizedPalette {
public:
    RealizedPalette(HDC dc, HPALETTE palette) : dc_(dc) {
        if (!palette) return;
        previous_ = SelectPalette(dc, palette, TRUE);
        RealizePalette(dc);
    }
    ~RealizedPalette() {
        if (previous_) SelectPalette(dc_, previous_, TRUE);
    }
    RealizedPalette(const RealizedPalette&) = delete;
    RealizedPalette& operator=(const RealizedPalette&) = delete;

private:
    HDC dc_;
    HPALETTE previous_ = nullptr;
};

// The caller's stretch mode comes back after the paint.
class StretchMode {
public:
    StretchMode(HDC dc, int mode) : dc_(dc), previous_(SetStretchBltMode(dc, mode)) {}
    ~StretchMode() {
        if (previous_) SetStretchBltMode(dc_, previous_);
    }
    StretchMode(const StretchMode&) = delete;
    StretchMode& operator=(const StretchMode&) = delete;

private:
    HDC dc_;
    int previous_;
};

[[noreturn]] void ThrowOutOfResources() { throw Exception("Out of system resources"); }

}  // namespace

// The decoded picture: a top-down DIB section, so that libjpeg writes its
// rows straight into the bitmap, and on palette devices the palette to
// realise with it.
class TJPEGImage::TBitmap {
public:
    GdiObject<HBITMAP> handle;
    GdiObject<HPALETTE> palette;
    TJPEGPixels pixels;
};

TJPEGImage::TJPEGImage(const void* data, std::size_t size) : data_(data), size_(size) {
    const TJPEGDecoder jpeg(data, size);
    width_ = jpeg.Width();
    height_ = jpeg.Height();
}

TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::Draw(void* deviceContext, int left, int top, int width, int height) {
    HDC target = static_cast<HDC>(deviceContext);
    if (!bitmap_) Decode(GetDeviceCaps(target, BITSPIXEL) * GetDeviceCaps(target, PLANES) <= 8);
    MemoryDc source(CreateCompatibleDC(target));
    if (!source) ThrowOutOfResources();
    Selection picture(source.get(), bitmap_->handle.get());
    RealizedPalette palette(target, bitmap_->palette.get());
    // COLORONCOLOR drops the eliminated rows and columns instead of blending them.
    StretchMode mode(target, COLORONCOLOR);
    StretchBlt(target, left, top, width, height, source.get(), 0, 0, width_, height_, SRCCOPY);
}

TJPEGPixels TJPEGImage::Pixels() const { return bitmap_ ? bitmap_->pixels : TJPEGPixels{}; }

void TJPEGImage::Decode(bool toPalette) {
    TJPEGDecoder jpeg(data_, size_);
    jpeg.Start(toPalette ? TJPEGDecoder::TOutput::Palette : TJPEGDecoder::TOutput::Bgr, PaletteColours);

    auto bitmap = std::make_unique<TBitmap>();
    TJPEGPixels& pixels = bitmap->pixels;
    pixels.width = jpeg.Width();
    pixels.height = jpeg.Height();
    pixels.bitsPerPixel = toPalette ? 8 : 24;
    pixels.stride = (static_cast<std::size_t>(pixels.width) * pixels.bitsPerPixel + 31) / 32 * 4;

    // Room for the largest colour table after the header.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[256];
    } format{};
    format.header.biSize = sizeof format.header;
    format.header.biWidth = pixels.width;
    format.header.biHeight = -pixels.height;
    format.header.biPlanes = 1;
    format.header.biBitCount = static_cast<WORD>(pixels.bitsPerPixel);
    format.header.biCompression = BI_RGB;
    if (toPalette) {
        pixels.palette = jpeg.Palette();
        const std::size_t count = pixels.palette.size() / 3;
        format.header.biClrUsed = static_cast<DWORD>(count);
        std::vector<PALETTEENTRY> entries;
        for (std::size_t i = 0; i < count; ++i) {
            const BYTE red = pixels.palette[3 * i], green = pixels.palette[3 * i + 1], blue = pixels.palette[3 * i + 2];
            format.colours[i] = RGBQUAD{blue, green, red, 0};
            entries.push_back(PALETTEENTRY{red, green, blue, 0});
        }
        const LOGPALETTE first{0x300, 1, {entries.front()}};
        bitmap->palette.reset(CreatePalette(&first));
        if (!bitmap->palette || !ResizePalette(bitmap->palette.get(), static_cast<UINT>(count)))
            ThrowOutOfResources();
        SetPaletteEntries(bitmap->palette.get(), 0, static_cast<UINT>(count), entries.data());
    }

    void* bits = nullptr;
    bitmap->handle.reset(CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&format), DIB_RGB_COLORS,
                                          &bits, nullptr, 0));
    if (!bitmap->handle) ThrowOutOfResources();
    pixels.bits = static_cast<const std::uint8_t*>(bits);

    std::vector<std::uint8_t*> rows(static_cast<std::size_t>(pixels.height));
    for (std::size_t row = 0; row < rows.size(); ++row) {
        rows[row] = static_cast<std::uint8_t*>(bits) + row * pixels.stride;
    }
    jpeg.ReadRows(rows.data());
    bitmap_ = std::move(bitmap);
}
