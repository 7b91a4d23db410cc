#include "button.h"

namespace {

// True while a click's handler runs. Its work may wait for the window system
// (the Windows shell's open request pumps messages for some applications); a
// click that arrives meanwhile is dropped rather than run inside the first.
bool clickRunning = false;

class ClickRunning {
public:
    ClickRunning() noexcept { clickRunning = true; }
    ~ClickRunning() { clickRunning = false; }
    ClickRunning(const ClickRunning&) = delete;
    ClickRunning& operator=(const ClickRunning&) = delete;
};

}  // namespace

TButton::TButton(std::string_view name, std::string_view caption) : TControl(name), caption_(caption) {}

void TButton::Click() {
    if (!OnClick || clickRunning) return;
    const ClickRunning running;
    OnClick(this);
}
