#include "custom_control.h"

#include "headless_window.h"

// No window classes here: the name is not used. The control's painting
// covers the window whole.
TNativeWindow* TCustomControl::CreateWindowHandle(TNativeWindow* parent, const TBounds& bounds) {
    THeadlessWindow* window = MakeWindow(WindowOf(parent), bounds, "");
    window->callsHooks = true;
    return NativeOf(window);
}
