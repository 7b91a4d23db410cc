/*
 * Shows a modal error box over the owner window, then gives the keyboard focus back to the window
 * that held it.
 */
#include "message_box.h"

#include "text.h"
#include "win32_window.h"

void ShowErrorBox(WindowRef owner, const std::string& caption, const std::string& text) noexcept {
    HWND focus = GetFocus();
    MessageBoxW(HwndOf(owner.handle), WideFromText(text).c_str(), WideFromText(caption).c_str(),
                MB_OK | MB_ICONERROR);
    if (focus && IsWindow(focus)) SetFocus(focus);
}
