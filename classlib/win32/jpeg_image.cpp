#include "jpeg_image.h"

#include "exceptions.h"
#include "win32_window.h"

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

[[noreturn]] void ThrowOutOfResources() { throw Exception("Out of system resources"); }

}  // namespace

// Beside the decoded pixels, on palette devices, the palette to realise
// with them. The picture is not a GDI bitmap: GDI's stretching copy reads
// every source pixel (and Wine's first converts the whole picture to the
// target's format, another 17 MB), where a paint needs only the pixels it
// shows.
class TJPEGImage::TDrawSupport {
public:
    GdiObject<HPALETTE> palette;
};

void TJPEGImage::TDrawSupportRelease::operator()(TDrawSupport* support) const noexcept { delete support; }

TJPEGImage::TDrawSupport* TJPEGImage::MakeDrawSupport(const TJPEGPixels& pixels) {
    auto support = std::make_unique<TDrawSupport>();
    const std::size_t count = pixels.palette.size() / 3;
    if (count == 0) return support.release();
    std::vector<PALETTEENTRY> entries;
    for (std::size_t i = 0; i < count; ++i) {
        const BYTE red = pixels.palette[3 * i], green = pixels.palette[3 * i + 1], blue = pixels.palette[3 * i + 2];
        entries.push_back(PALETTEENTRY{red, green, blue, 0});
    }
    const LOGPALETTE first{0x300, 1, {entries.front()}};
    support->palette.reset(CreatePalette(&first));
    if (!support->palette || !ResizePalette(support->palette.get(), static_cast<UINT>(count))) ThrowOutOfResources();
    SetPaletteEntries(support->palette.get(), 0, static_cast<UINT>(count), entries.data());
    return support.release();
}

namespace {

// A top-down device-independent bitmap's header with room for a colour table.
struct BitmapFormat {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
};

// The pixels of one paint, for the part `shown` of the rectangle `whole`.
struct Samples {
    BitmapFormat format;
    std::unique_ptr<std::uint8_t[]> bits;
};

// Drops the eliminated rows and columns without averaging: each shown pixel
// is one source pixel, read straight from the full-size picture, so a paint
// reads only the pixels it shows. On true-colour devices the sample is
// widened to the device's own 32 bits, which GDI then copies unconverted.
Samples SampleShown(const TJPEGPixels& source, const RECT& whole, const RECT& shown) {
    const int columns = shown.right - shown.left;
    const int rows = shown.bottom - shown.top;
    const bool indexed = source.bitsPerPixel == 8;

    Samples samples{};
    BITMAPINFOHEADER& header = samples.format.header;
    header.biSize = sizeof header;
    header.biWidth = columns;
    header.biHeight = -rows;
    header.biPlanes = 1;
    header.biBitCount = indexed ? 8 : 32;
    header.biCompression = BI_RGB;
    const std::size_t colours = source.palette.size() / 3;
    header.biClrUsed = static_cast<DWORD>(colours);
    for (std::size_t i = 0; i < colours; ++i) {
        const std::uint8_t* rgb = &source.palette[3 * i];
        samples.format.colours[i] = RGBQUAD{rgb[2], rgb[1], rgb[0], 0};
    }

    const std::size_t stride = (static_cast<std::size_t>(columns) * header.biBitCount + 31) / 32 * 4;
    samples.bits = std::make_unique_for_overwrite<std::uint8_t[]>(stride * static_cast<std::size_t>(rows));
    const int width = whole.right - whole.left;
    const int height = whole.bottom - whole.top;
    const std::size_t bytesPerPixel = indexed ? 1 : 3;
    std::vector<std::size_t> offsets(static_cast<std::size_t>(columns));
    for (int x = 0; x < columns; ++x)
        offsets[static_cast<std::size_t>(x)] =
            bytesPerPixel * ShownSourcePixel(shown.left - whole.left + x, width, source.width);
    for (int y = 0; y < rows; ++y) {
        const std::uint8_t* from =
            source.bits + ShownSourcePixel(shown.top - whole.top + y, height, source.height) * source.stride;
        std::uint8_t* to = samples.bits.get() + static_cast<std::size_t>(y) * stride;
        if (indexed) {
            for (const std::size_t offset : offsets) *to++ = from[offset];
        } else {
            auto* pixel = reinterpret_cast<std::uint32_t*>(to);
            for (const std::size_t offset : offsets)
                *pixel++ = std::uint32_t{from[offset]} | std::uint32_t{from[offset + 1]} << 8 |
                           std::uint32_t{from[offset + 2]} << 16;
        }
    }
    return samples;
}

}  // namespace

void TJPEGImage::Draw(TCanvas& canvas, int left, int top, int width, int height) {
    HDC target = canvas.dc;
    if (!drawSupport_) Decode(GetDeviceCaps(target, BITSPIXEL) * GetDeviceCaps(target, PLANES) <= 8 ? PaletteColours : 0);
    if (width <= 0 || height <= 0) return;

    // Only what this paint can change is sampled: the rectangle inside the
    // clipping area (during WM_PAINT, the part to repaint).
    RECT clip;
    const int region = GetClipBox(target, &clip);
    if (region == NULLREGION || region == ERROR) return;
    const RECT whole{left, top, left + width, top + height};
    RECT shown;
    if (!IntersectRect(&shown, &whole, &clip)) return;

    const Samples samples = SampleShown(pixels_, whole, shown);
    const auto rows = static_cast<UINT>(shown.bottom - shown.top);
    RealizedPalette palette(target, drawSupport_->palette.get());
    SetDIBitsToDevice(target, shown.left, shown.top, static_cast<DWORD>(shown.right - shown.left), rows, 0, 0, 0, rows,
                      samples.bits.get(), reinterpret_cast<const BITMAPINFO*>(&samples.format), DIB_RGB_COLORS);
}
