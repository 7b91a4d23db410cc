#pragma once

#include "control.h"

#include <functional>

using TNotifyEvent = std::function<void(TObject* sender)>;

// A push button in the system's classic style. A click that comes while a
// click's handler runs is dropped when it is on the same button, and runs
// once that handler is done when it is on another (once, however often that
// button was clicked meanwhile). The handlers' errors are parked, for the
// loop to report in the order the clicks ran.
class TButton : public TControl {
public:
    TButton(std::string_view name, std::string_view caption);
    ~TButton() override;

    TNotifyEvent OnClick;
    void Click() override;
    TAccessibleRole AccessibleRole() const noexcept override { return TAccessibleRole::PushButton; }

protected:
    TNativeWindow* CreateWindowHandle(TNativeWindow* parent, const TBounds& bounds) override;

private:
    std::string caption_;
};
