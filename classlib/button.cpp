#include "button.h"

#include "text.h"
#include "win32_window.h"

namespace {

// True while a click's handler runs. Its work may pump messages (the shell's
// open request waits for some applications that way); a click that arrives
// meanwhile is dropped rather than run inside the first.
bool clickRunning = false;

class ClickRunning {
public:
    ClickRunning() noexcept { clickRunning = true; }
    ~ClickRunning() { clickRunning = false; }
    ClickRunning(const ClickRunning&) = delete;
    ClickRunning& operator=(const ClickRunning&) = delete;
};

// The system's push-button procedure, which every button's own one passes on to.
WNDPROC systemButtonProcedure = nullptr;

// The button class takes a double click's second press as one more press,
// and so clicks twice; for these buttons a double click is one click. Keys
// are not touched: each Enter or Space stays a click.
LRESULT CALLBACK ButtonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDBLCLK) return 0;
    return CallWindowProcW(systemButtonProcedure, window, message, wParam, lParam);
}

}  // namespace

TButton::TButton(std::string_view name, std::string_view caption) : TControl(name), caption_(caption) {}

void TButton::Click() {
    if (!OnClick || clickRunning) return;
    const ClickRunning running;
    OnClick(this);
}

void* TButton::CreateWindowHandle(void* parent, const TBounds& bounds) {
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_PUSHBUTTON | (TabStop() ? WS_TABSTOP : 0);
    HWND button = CreateWindowExW(0, L"BUTTON", WideFromText(caption_).c_str(), style, bounds.left, bounds.top,
                                  bounds.width, bounds.height, static_cast<HWND>(parent), nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (button) {
        const auto previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ButtonProcedure)));
        if (!systemButtonProcedure) systemButtonProcedure = previous;
    }
    return button;
}
