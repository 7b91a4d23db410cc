#include "jpeg_image.h"

#include "qt_window.h"

#include <QImage>

// An image over the decoded rows, copying nothing. Qt's screens all have true
// colour: the picture is always decoded to 24 bits a pixel.
class TJPEGImage::TDrawSupport {
public:
    QImage image;
};

void TJPEGImage::TDrawSupportRelease::operator()(TDrawSupport* support) const noexcept { delete support; }

TJPEGImage::TDrawSupport* TJPEGImage::MakeDrawSupport(const TJPEGPixels& pixels) {
    return new TDrawSupport{QImage(pixels.bits, pixels.width, pixels.height, static_cast<qsizetype>(pixels.stride),
                              QImage::Format_BGR888)};
}

void TJPEGImage::Draw(TCanvas& canvas, int left, int top, int width, int height) {
    if (!drawSupport_) Decode(0);
    // Without smoothing the eliminated rows and columns are dropped, not blended.
    canvas.painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    canvas.painter.drawImage(QRect(left, top, width, height), drawSupport_->image);
}
