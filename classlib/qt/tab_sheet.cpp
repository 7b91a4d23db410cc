#include "tab_sheet.h"

#include "qt_window.h"

TTabSheet::TTabSheet(std::string_view name, std::string_view caption) : TControl(name), caption_(caption) {}

// The page control places its pages itself.
void* TTabSheet::CreateWindowHandle(void* parent, const TBounds&) { return new QWidget(WidgetOf(parent)); }
