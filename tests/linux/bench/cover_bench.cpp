// The cover's first paint in the Linux program's own code (a fresh picture
// decoded on its first Draw and shrunk into the image control's 137 x 193
// rectangle) beside the same libjpeg-turbo decode into a fresh full-size
// buffer, in the same process and run, taking turns at going first. Medians
// over the rounds, after one warming round.
#include "figures.h"
#include "jpeg_decoder.h"
#include "jpeg_image.h"
#include "qt_window.h"

#include <QImage>
#include <QPainter>

#include <cstdint>
#include <malloc.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 15;
constexpr int kWidth = 137;
constexpr int kHeight = 193;

std::string ReadCover() {
    std::ifstream file(COVER_JPEG, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (bytes.empty()) throw std::runtime_error("cannot read " COVER_JPEG);
    return bytes;
}

void DecodeIntoFreshBuffer(const std::string& cover) {
    TJPEGDecoder jpeg(std::as_bytes(std::span(cover)));
    jpeg.Start(TJPEGDecoder::TOutput::Bgr);
    const std::size_t stride = (static_cast<std::size_t>(jpeg.Width()) * 3 + 3) / 4 * 4;
    // Left uninitialised, as the picture's own bitmap is: libjpeg writes every byte.
    const auto pixels =
        std::make_unique_for_overwrite<std::uint8_t[]>(stride * static_cast<std::size_t>(jpeg.Height()));
    std::vector<std::uint8_t*> rows(static_cast<std::size_t>(jpeg.Height()));
    for (std::size_t row = 0; row < rows.size(); ++row) rows[row] = pixels.get() + row * stride;
    jpeg.ReadRows(rows.data());
}

int Run() {
    // Every full-size picture gets fresh pages from the system, as a first
    // paint does: without this, glibc would hand one of them memory the other
    // had just freed, whichever came second.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    const std::string cover = ReadCover();
    QImage target(kWidth, kHeight, QImage::Format_RGB32);

    const auto [firstPaint, decode] = bench::MediansInTurns(
        kRounds,
        [&] {
            // A fresh picture each round: its first paint decodes it.
            TJPEGImage picture(std::as_bytes(std::span(cover)));
            QPainter painter(&target);
            TCanvas canvas{painter, QBrush()};
            return bench::Milliseconds([&] { picture.Draw(canvas, 0, 0, kWidth, kHeight); });
        },
        [&] { return bench::Milliseconds([&] { DecodeIntoFreshBuffer(cover); }); });
    bench::PrintFigure("cover_first_paint", firstPaint, "ms", "in-process decode into a fresh buffer", decode);
    return 0;
}

}  // namespace

int main() { return bench::Main("cover_bench", Run); }
