#include "image.h"

#include "canvas.h"
#include "jpeg_image.h"
#include "resource_stream.h"

TImage::TImage(std::string_view name, std::string_view pictureResource) : TCustomControl(name, "TImage") {
    // Resource bytes live as long as the process: the picture may keep pointing at them.
    const TResourceStream picture{std::string(pictureResource), "JPEG"};
    picture_ = std::make_unique<TJPEGImage>(std::span(picture.Memory(), picture.Size()));
}

TImage::~TImage() = default;

void TImage::Paint(TCanvas& canvas) {
    const TBounds client = ClientArea();
    if (broken_) {
        FillWithPageColour(canvas, client);
        return;
    }
    try {
        picture_->Draw(canvas, 0, 0, client.width, client.height);
    } catch (...) {
        // A cover that cannot be decoded (or its bitmap made) is reported by
        // this one paint; from now on the page shows through in its place,
        // with no new attempt.
        broken_ = true;
        FillWithPageColour(canvas, client);
        throw;
    }
}
