#pragma once

#include "control.h"

#include <functional>

using TNotifyEvent = std::function<void(TObject* sender)>;

// A push button in the system's classic style. A click that comes while
// a click's handler runs is dropped.
class TButton : public TControl {
public:
    TButton(std::string_view name, std::string_view caption);

    TNotifyEvent OnClick;
    void Click() override;
    TAccessibleRole AccessibleRole() const noexcept override { return TAccessibleRole::PushButton; }

protected:
    TNativeWindow* CreateWindowHandle(TNativeWindow* parent, const TBounds& bounds) override;

private:
    std::string caption_;
};
