#pragma once

#include "control.h"

#include <string>

// A control that paints itself: a plain window of the class layer's own,
// which its Paint covers whole. `className` names the window's class where
// the window system has classes (Win32), for the tools that look at it.
class TCustomControl : public TControl {
public:
    TCustomControl(std::string_view name, std::string_view className) : TControl(name), className_(className) {}

protected:
    TNativeWindow* CreateWindowHandle(TNativeWindow* parent, const TBounds& bounds) override;

private:
    std::string className_;
};
