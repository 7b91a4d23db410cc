#pragma once

#include "control.h"

#include <string>

// One page of a TPageControl: it fills the control's display area and holds
// the page's controls.
class TTabSheet : public TControl {
public:
    TTabSheet(std::string_view name, std::string_view caption) : TControl(name), caption_(caption) {}

    const std::string& Caption() const noexcept { return caption_; }
    TAccessibleRole AccessibleRole() const noexcept override { return TAccessibleRole::Page; }

protected:
    TNativeWindow* CreateWindowHandle(TNativeWindow* parent, const TBounds& bounds) override;

private:
    std::string caption_;
};
