#include "control.h"

#include "accessible_object.h"
#include "canvas.h"
#include "font.h"
#include "parked_exception.h"
#include "win32_window.h"

#include <map>
#include <memory>

namespace {

constexpr wchar_t kControlProperty[] = L"TervalenControl";
// A system control's own procedure, which ours passes every message on to.
constexpr wchar_t kSystemProcedureProperty[] = L"TervalenSystemProcedure";

class WindowClass {
public:
    WindowClass(const std::wstring& name, WNDPROC procedure, TClassLook look, bool withApplicationIcon)
        : name_(name) {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        if (withApplicationIcon) windowClass.hIcon = LoadIconW(windowClass.hInstance, L"MAINICON");
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        if (look == TClassLook::PageBackground) windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = name_.c_str();
        atom_ = RegisterClassExW(&windowClass);
    }
    ~WindowClass() {
        if (atom_) UnregisterClassW(name_.c_str(), GetModuleHandleW(nullptr));
    }
    WindowClass(const WindowClass&) = delete;
    WindowClass& operator=(const WindowClass&) = delete;

private:
    std::wstring name_;
    ATOM atom_ = 0;
};

// BeginPaint and EndPaint around one paint, on every way out.
class PaintScope {
public:
    explicit PaintScope(HWND window) : window_(window) { canvas_.dc = BeginPaint(window, &paint_); }
    ~PaintScope() { EndPaint(window_, &paint_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    TCanvas& Canvas() noexcept { return canvas_; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    TCanvas canvas_{};
};

// The system's push buttons are the windows of its class "Button".
bool IsPushButton(HWND window) noexcept {
    wchar_t name[8];
    return GetClassNameW(window, name, 8) == 6 && _wcsicmp(name, L"Button") == 0;
}

}  // namespace

// The one window procedure of every window class this program registers, and
// the one in front of every system control's: finds the control the window
// belongs to and turns its messages into the control's hooks. Nothing thrown
// may cross back into Win32, so errors are parked for the message loop.
struct TWindowEvents {
    static LRESULT CALLBACK OwnProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        TControl* control = ControlFromWindow(window);
        if (!control) return DefWindowProcW(window, message, wParam, lParam);
        if (message == WM_NCDESTROY) {
            Detach(window);
            return DefWindowProcW(window, message, wParam, lParam);
        }
        try {
            return Handle(*control, window, message, wParam, lParam);
        } catch (...) {
            ParkException(std::current_exception());
            return 0;
        }
    }

    static LRESULT CALLBACK SystemControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        const auto system = reinterpret_cast<WNDPROC>(GetPropW(window, kSystemProcedureProperty));
        if (message == WM_NCDESTROY) {
            // The last message: the window lets go of the control and of us.
            Detach(window);
            RemovePropW(window, kSystemProcedureProperty);
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(system));
        }
        if (message == WM_GETOBJECT) {
            if (const TControl* control = ControlFromWindow(window)) {
                if (const LRESULT object = AccessibleObjectOf(window, *control, wParam, lParam)) return object;
            }
        }
        // The button class takes a double click's second press as one more
        // press, and so clicks twice; for these buttons a double click is one
        // click. Keys are not touched: each Enter or Space stays a click.
        if (message == WM_LBUTTONDBLCLK && IsPushButton(window)) return 0;
        return CallWindowProcW(system, window, message, wParam, lParam);
    }

    static void Attach(HWND window, TControl& control) noexcept {
        control.window_ = NativeOf(window);
        // A window property rather than GWLP_USERDATA: system controls are
        // ours to tag too, and this leaves their own data alone.
        SetPropW(window, kControlProperty, &control);
        // A system control's messages never pass our procedure: one put in
        // front of its own unlinks it when it goes.
        const auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
        if (current != &OwnProcedure && current != &SystemControlProcedure) {
            SetPropW(window, kSystemProcedureProperty, reinterpret_cast<HANDLE>(current));
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SystemControlProcedure));
        }
    }

    static void Detach(HWND window) noexcept {
        if (TControl* control = ControlFromWindow(window)) control->window_ = nullptr;
        RemovePropW(window, kControlProperty);
    }

private:
    static LRESULT Handle(TControl& control, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
            case WM_PAINT: {
                PaintScope paint(window);
                control.Paint(paint.Canvas());
                return 0;
            }
            case WM_ACTIVATE:
                // Like a dialog, a window remembers which control had the
                // focus when it was left (an error box, another program,
                // minimising) and gives it back; not while it is minimised.
                if (LOWORD(wParam) == WA_INACTIVE) {
                    control.Deactivated();
                } else if (!HIWORD(wParam)) {
                    control.Activated();
                }
                return 0;
            case WM_SETFOCUS:
                // A window of ours takes no keys itself: it passes the focus on.
                control.Activated();
                return 0;
            case WM_SYSCOMMAND:
                // A minimised window may keep its activation while it loses
                // the focus, and then gets no WM_ACTIVATE when it is restored:
                // the focus is remembered and given back around the command.
                if ((wParam & 0xFFF0) == SC_MINIMIZE) control.Deactivated();
                if ((wParam & 0xFFF0) == SC_RESTORE) {
                    const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
                    if (GetActiveWindow() == window && (!GetFocus() || GetFocus() == window)) control.Activated();
                    return result;
                }
                break;
            case WM_DESTROY:
                control.Closing();
                break;
            case WM_GETOBJECT:
                if (const LRESULT object = AccessibleObjectOf(window, control, wParam, lParam)) return object;
                break;
            case WM_COMMAND:
                if (HIWORD(wParam) == BN_CLICKED && lParam) {
                    // A push button among this window's children was clicked.
                    if (TControl* button = ControlFromWindow(reinterpret_cast<HWND>(lParam))) {
                        button->Click();
                        return 0;
                    }
                }
                break;
            default:
                break;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
};

void RegisterControlClass(const std::wstring& className, TClassLook look, bool withApplicationIcon) {
    static std::map<std::wstring, std::unique_ptr<WindowClass>> registered;
    if (!registered.count(className)) {
        registered.emplace(className, std::make_unique<WindowClass>(className, &TWindowEvents::OwnProcedure, look,
                                                                    withApplicationIcon));
    }
}

TControl* ControlFromWindow(HWND window) noexcept {
    if (!window) return nullptr;
    return static_cast<TControl*>(GetPropW(window, kControlProperty));
}

void FillWithPageColour(TCanvas& canvas, const TBounds& area) {
    const RECT rect{area.left, area.top, area.left + area.width, area.top + area.height};
    FillRect(canvas.dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
}

void TControl::AttachWindow(TNativeWindow* window) { TWindowEvents::Attach(HwndOf(window), *this); }

void TControl::ReleaseWindow() noexcept {
    // Unlinked first, so that the window's last messages reach no control
    // that is dying.
    if (HWND window = HwndOf(window_)) {
        TWindowEvents::Detach(window);
        DestroyWindow(window);
    }
}

void TControl::UseFont(const TFont& font) {
    SendMessageW(HwndOf(window_), WM_SETFONT, reinterpret_cast<WPARAM>(font.Native().handle), FALSE);
}

bool TControl::Focused() const noexcept { return window_ && GetFocus() == HwndOf(window_); }

void TControl::SetFocus() noexcept {
    // SetFocus(null) would take the focus from whatever window has it.
    if (window_) ::SetFocus(HwndOf(window_));
}

TBounds TControl::ClientArea() const {
    RECT client{};
    GetClientRect(HwndOf(window_), &client);
    return {0, 0, client.right, client.bottom};
}
