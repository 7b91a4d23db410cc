/*
 * Makes the button's window under its parent's, captioned, and marks it a push button.
 */
#include "button.h"

#include "headless_window.h"

TNativeWindow* TButton::CreateWindowHandle(TNativeWindow* parent, const TBounds& bounds) {
    THeadlessWindow* button = MakeWindow(WindowOf(parent), bounds, caption_);
    button->pushButton = true;
    return NativeOf(button);
}
