#pragma once

// Internal to the class layer: how its controls meet Win32's windows.
#include "font.h"

#include <windows.h>

#include <string>

struct TNativeWindow;
class TControl;

// A window handle as the neutral headers carry it, and back.
inline HWND HwndOf(TNativeWindow* window) noexcept { return reinterpret_cast<HWND>(window); }
inline TNativeWindow* NativeOf(HWND window) noexcept { return reinterpret_cast<TNativeWindow*>(window); }

struct TFont::TNative {
    HFONT handle = nullptr;
};

// What a control paints on: the device context of one paint.
struct TCanvas {
    HDC dc;
};

// Registers, once per process, a window class of the class layer's own, whose
// messages go to the TControl that the window is attached to. A class
// without a background is for controls whose painting covers them whole.
// Classes are unregistered when the program ends.
enum class TClassLook { PageBackground, PaintedWhole };
void RegisterControlClass(const std::wstring& className, TClassLook look, bool withApplicationIcon = false);

// The control a window of ours belongs to (own classes and system controls
// alike), or null.
TControl* ControlFromWindow(HWND window) noexcept;

// One message as the loop handles it: a key pressed in a form's windows goes
// to the form first (TForm::NavigationKey); whatever the form leaves is
// translated and dispatched. Errors are the caller's to park.
void DispatchLoopMessage(const MSG& message);
