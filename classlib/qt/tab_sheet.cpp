#include "tab_sheet.h"

#include "qt_window.h"

// The page control places its pages itself.
TNativeWindow* TTabSheet::CreateWindowHandle(TNativeWindow* parent, const TBounds&) {
    return NativeOf(NewControlWidget(WidgetOf(parent), *this));
}
