#include "common_controls.h"

#include "exceptions.h"
#include "system_library.h"

#include <windows.h>
#include <commctrl.h>

void EnsureTabControlClass() {
    // The library stays loaded while the program runs: its window classes are in use.
    static const TSystemLibrary commonControls(L"comctl32.dll");
    using InitFunction = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    auto* init = reinterpret_cast<InitFunction>(commonControls.Function("InitCommonControlsEx"));
    const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_TAB_CLASSES};
    if (!init || !init(&classes)) throw Exception("Cannot load the common controls");
}
