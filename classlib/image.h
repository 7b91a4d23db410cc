#pragma once

#include "custom_control.h"

#include <memory>

class TJPEGImage;

// Shows a JPEG picture embedded in the executable, stretched over the whole
// control. Only the picture's header is read when the control is made; it is
// decoded when first painted.
class TImage : public TCustomControl {
public:
    // `pictureResource`: the picture's resource name, of type "JPEG".
    TImage(std::string_view name, std::string_view pictureResource);
    ~TImage() override;

    TAccessibleRole AccessibleRole() const noexcept override { return TAccessibleRole::Graphic; }

protected:
    void Paint(TCanvas& canvas) override;

private:
    std::unique_ptr<TJPEGImage> picture_;
    bool broken_ = false;  // the picture failed to draw once: it is not tried again
};
