#include "canvas.h"

#include "qt_window.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <stdexcept>

// An image in memory with a painter on it. Qt's screens all have true colour:
// there is no canvas of 8 bits a pixel.
struct Canvas::TSurface {
    QImage image;
    QPainter painter;
    TCanvas canvas{painter, QBrush()};
};

Canvas::Canvas(int width, int height, int bitsPerPixel, const std::vector<Rgb>&) : surface_(new TSurface) {
    if (bitsPerPixel != 32) throw std::invalid_argument("Qt canvases have 32 bits a pixel");
    surface_->image = QImage(width, height, QImage::Format_RGB32);
    surface_->image.fill(Qt::black);
    surface_->painter.begin(&surface_->image);
}

Canvas::~Canvas() { surface_->painter.end(); }

TCanvas& Canvas::Native() { return surface_->canvas; }

void Canvas::ClipTo(const TBounds& area) { surface_->painter.setClipRect(area.left, area.top, area.width, area.height); }

void Canvas::Fill(Rgb colour) {
    QPainter& painter = surface_->painter;
    painter.save();
    painter.setClipping(false);
    painter.fillRect(surface_->image.rect(), QColor::fromRgb(colour));
    painter.restore();
}

std::vector<Rgb> Canvas::Colours() const {
    const QImage& image = surface_->image;
    std::vector<Rgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) colours.push_back(row[x] & 0xFFFFFF);
    }
    return colours;
}

int Canvas::ScreenBitsPerPixel() {
    // Qt knows its screens only once it has connected to the display; it
    // stays connected until the tests end.
    static int argumentCount = 1;
    static char name[] = "cover_tests";
    static char* arguments[] = {name, nullptr};
    if (!qApp) new QGuiApplication(argumentCount, arguments);
    return QGuiApplication::primaryScreen()->depth();
}
