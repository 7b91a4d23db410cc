#include "form.h"

#include "headless_window.h"

// The designed place, as it is: the screen has no edges or task bar to keep
// clear of.
TNativeWindow* TForm::CreateWindowHandle(TNativeWindow*, const TBounds& bounds) {
    THeadlessWindow* window = MakeWindow(nullptr, bounds, caption_);
    window->callsHooks = true;
    window->pageBackground = true;
    return NativeOf(window);
}

void TForm::Show() {
    THeadlessWindow* window = WindowOf(Handle().handle);
    window->shown = true;
    ActivateWindow(window);
}
