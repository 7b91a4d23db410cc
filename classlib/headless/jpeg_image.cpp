#include "jpeg_image.h"

#include "headless_window.h"

#include <algorithm>

// Nothing is kept beside the decoded pixels: they are drawn straight into
// the canvas, always from 24 bits a pixel (the screen has true colour).
class TJPEGImage::TDrawSupport {};

void TJPEGImage::TDrawSupportRelease::operator()(TDrawSupport* support) const noexcept { delete support; }

TJPEGImage::TDrawSupport* TJPEGImage::MakeDrawSupport(const TJPEGPixels&) { return new TDrawSupport; }

void TJPEGImage::Draw(TCanvas& canvas, int left, int top, int width, int height) {
    if (!drawSupport_) Decode(0);
    for (int y = std::max(0, top); y < std::min(canvas.height, top + height); ++y) {
        const std::uint8_t* row = pixels_.bits + ShownSourcePixel(y - top, height, pixels_.height) * pixels_.stride;
        for (int x = std::max(0, left); x < std::min(canvas.width, left + width); ++x) {
            const std::uint8_t* bgr = row + 3 * ShownSourcePixel(x - left, width, pixels_.width);
            canvas.pixels[static_cast<std::size_t>(y) * canvas.width + x] =
                std::uint32_t{bgr[2]} << 16 | std::uint32_t{bgr[1]} << 8 | bgr[0];
        }
    }
}
