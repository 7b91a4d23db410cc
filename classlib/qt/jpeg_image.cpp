#include "jpeg_image.h"

#include "exceptions.h"
#include "jpeg_decoder.h"

#include <QImage>
#include <QPainter>

// The decoded picture: an image whose rows libjpeg writes straight into.
class TJPEGImage::TBitmap {
public:
    QImage image;
    TJPEGPixels pixels;
};

TJPEGImage::TJPEGImage(const void* data, std::size_t size) : data_(data), size_(size) {
    const TJPEGDecoder jpeg(data, size);
    width_ = jpeg.Width();
    height_ = jpeg.Height();
}

TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::Draw(void* painter, int left, int top, int width, int height) {
    if (!bitmap_) Decode(false);
    auto& target = *static_cast<QPainter*>(painter);
    // Without smoothing the eliminated rows and columns are dropped, not blended.
    target.setRenderHint(QPainter::SmoothPixmapTransform, false);
    target.drawImage(QRect(left, top, width, height), bitmap_->image);
}

TJPEGPixels TJPEGImage::Pixels() const { return bitmap_ ? bitmap_->pixels : TJPEGPixels{}; }

// Qt's screens all have true colour: the picture is always decoded to 24 bits a pixel.
void TJPEGImage::Decode(bool) {
    TJPEGDecoder jpeg(data_, size_);
    jpeg.Start(TJPEGDecoder::TOutput::Bgr);

    auto bitmap = std::make_unique<TBitmap>();
    bitmap->image = QImage(jpeg.Width(), jpeg.Height(), QImage::Format_BGR888);
    if (bitmap->image.isNull()) throw Exception("Out of memory");
    TJPEGPixels& pixels = bitmap->pixels;
    pixels.width = jpeg.Width();
    pixels.height = jpeg.Height();
    pixels.bitsPerPixel = 24;
    pixels.stride = static_cast<std::size_t>(bitmap->image.bytesPerLine());

    std::vector<std::uint8_t*> rows(static_cast<std::size_t>(pixels.height));
    for (std::size_t row = 0; row < rows.size(); ++row) rows[row] = bitmap->image.scanLine(static_cast<int>(row));
    jpeg.ReadRows(rows.data());
    pixels.bits = bitmap->image.constBits();
    bitmap_ = std::move(bitmap);
}
