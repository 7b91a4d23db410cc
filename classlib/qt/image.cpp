#include "image.h"

#include "jpeg_image.h"
#include "qt_window.h"
#include "resource_stream.h"

#include <QEvent>
#include <QPainter>

TImage::TImage(std::string_view name, std::string_view pictureResource) : TControl(name) {
    // Resource bytes live as long as the process: the picture may keep pointing at them.
    const TResourceStream picture{std::string(pictureResource), "JPEG"};
    picture_ = std::make_unique<TJPEGImage>(picture.Memory(), picture.Size());
}

TImage::~TImage() = default;

void* TImage::CreateWindowHandle(void* parent, const TBounds& bounds) {
    auto* widget = new QWidget(WidgetOf(parent));
    // The picture covers the whole control: nothing beneath it is drawn.
    widget->setAttribute(Qt::WA_OpaquePaintEvent);
    widget->setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
    return widget;
}

std::intptr_t TImage::WindowProcedure(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    if (message != QEvent::Paint) return TControl::WindowProcedure(message, wParam, lParam);
    QWidget* widget = WidgetOf(window_);
    QPainter painter(widget);
    const QRect client = widget->rect();
    // The tab sheet's own background.
    const QBrush page = widget->palette().window();
    if (broken_) {
        painter.fillRect(client, page);
        return 1;
    }
    try {
        picture_->Draw(&painter, 0, 0, client.width(), client.height());
    } catch (...) {
        // A cover that cannot be decoded is reported by this one paint; from
        // now on the page shows through in its place, with no new attempt.
        broken_ = true;
        painter.fillRect(client, page);
        throw;
    }
    return 1;
}
