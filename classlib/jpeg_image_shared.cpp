/*
 * Reads a JPEG's size on construction with a decoder used only for its header. Decode builds a
 * fresh decoder each time and reads the whole picture into rows aligned to 32 bits, in palette or
 * BGR form. It then hands the pixels to the backend's draw support. ShownSourcePixel picks which
 * source pixel each destination pixel shows when the picture is stretched.
 */
#include "jpeg_image.h"

#include "exceptions.h"
#include "jpeg_decoder.h"

#include <new>

TJPEGImage::TJPEGImage(std::span<const std::byte> jpeg) : jpeg_(jpeg) {
    const TJPEGDecoder header(jpeg);
    width_ = header.Width();
    height_ = header.Height();
}

TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::Decode(int paletteColours) {
    TJPEGDecoder jpeg(jpeg_);
    const bool toPalette = paletteColours > 0;
    jpeg.Start(toPalette ? TJPEGDecoder::TOutput::Palette : TJPEGDecoder::TOutput::Bgr, paletteColours);

    TJPEGPixels pixels;
    pixels.width = jpeg.Width();
    pixels.height = jpeg.Height();
    pixels.bitsPerPixel = toPalette ? 8 : 24;
    // Rows start on 32-bit boundaries, as both Windows' bitmaps and Qt's images want them.
    pixels.stride = (static_cast<std::size_t>(pixels.width) * pixels.bitsPerPixel + 31) / 32 * 4;
    if (toPalette) pixels.palette = jpeg.Palette();

    // Left uninitialised: libjpeg writes every byte that is ever read.
    std::unique_ptr<std::uint8_t[]> bits(new (std::nothrow)
                                             std::uint8_t[pixels.stride * static_cast<std::size_t>(pixels.height)]);
    if (!bits) throw Exception("Out of memory");
    pixels.bits = bits.get();
    std::vector<std::uint8_t*> rows(static_cast<std::size_t>(pixels.height));
    for (std::size_t row = 0; row < rows.size(); ++row) rows[row] = bits.get() + row * pixels.stride;
    jpeg.ReadRows(rows.data());

    // The new bits, pixels and support replace the old ones only after every step that can throw
    // has passed, so a failed decode keeps any earlier picture.
    std::unique_ptr<TDrawSupport, TDrawSupportRelease> drawSupport(MakeDrawSupport(pixels));
    bits_ = std::move(bits);
    pixels_ = std::move(pixels);
    drawSupport_ = std::move(drawSupport);
}

std::size_t ShownSourcePixel(int index, int count, int total) noexcept {
    // For 2 destination pixels over 10 source pixels, index 0 gives 1*10/4 = 2 and index 1 gives
    // 3*10/4 = 7, the middles of 0..4 and 5..9. Long long keeps the product from overflowing int.
    const long long middle = (2 * static_cast<long long>(index) + 1) * total / (2 * static_cast<long long>(count));
    return static_cast<std::size_t>(middle);
}
