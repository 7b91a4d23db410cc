#include "application.h"

#include "application_title.h"
#include "dll_search.h"
#include "form.h"
#include "parked_exception.h"
#include "text.h"
#include "win32_window.h"

#include <objbase.h>

#include <optional>
#include <utility>

namespace {

std::string ModuleFileName() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return TextFromWide(path);
        }
        path.resize(path.size() * 2);
    }
}

// A thread message: whichever loop takes it, it only wakes that loop. A modal
// loop may swallow it; the message loop looks for parked errors again when
// the modal loop's dispatch returns, and after each error box.
constexpr UINT kWakeMessage = WM_APP + 0x1E5;

bool KeyIsDown(int key) { return GetKeyState(key) < 0; }

using TNavigationKey = TForm::TNavigationKey;

// The keys the form navigates by, as Win32 names them.
constexpr std::pair<WPARAM, TNavigationKey> kNavigationKeys[] = {
    {VK_TAB, TNavigationKey::Tab},     {VK_RIGHT, TNavigationKey::Right},   {VK_DOWN, TNavigationKey::Down},
    {VK_LEFT, TNavigationKey::Left},   {VK_UP, TNavigationKey::Up},         {VK_RETURN, TNavigationKey::Enter},
    {VK_ESCAPE, TNavigationKey::Escape}};

// The navigation key a queued key press is, if it is one.
std::optional<TNavigationKey> NavigationKeyOf(const MSG& message) {
    // Ctrl+Tab and Alt+Tab belong to others.
    if (message.wParam == VK_TAB && (KeyIsDown(VK_CONTROL) || KeyIsDown(VK_MENU))) return std::nullopt;
    for (const auto& [virtualKey, key] : kNavigationKeys) {
        if (message.wParam == virtualKey) return key;
    }
    return std::nullopt;
}

// Gives the form a key was pressed in a first look at it; true when the form
// has dealt with it.
bool FormTakesKey(const MSG& message) {
    if (message.message != WM_KEYDOWN || !message.hwnd) return false;
    auto* form = dynamic_cast<TForm*>(ControlFromWindow(GetAncestor(message.hwnd, GA_ROOT)));
    if (!form) return false;
    const std::optional<TNavigationKey> key = NavigationKeyOf(message);
    return key && form->NavigationKey(*key, *key == TNavigationKey::Tab && KeyIsDown(VK_SHIFT));
}

}  // namespace

void DispatchLoopMessage(const MSG& message) {
    if (FormTakesKey(message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

bool WakeMessageLoop() noexcept { return PostThreadMessageW(GetCurrentThreadId(), kWakeMessage, 0, 0) != 0; }

struct TApplication::TPlatform {
    bool comInitialized = false;
};

TApplication::TApplication() : platform_(std::make_unique<TPlatform>()) {
    // Load system DLLs from the system folder only, never from the program's
    // own folder or the current directory.
    RestrictDllSearch();
    title_ = ApplicationTitle(ModuleFileName());
}

TApplication::~TApplication() {
    forms_.clear();
    if (platform_->comInitialized) CoUninitialize();
}

void TApplication::Initialize() {
    platform_->comInitialized = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
}

void TApplication::Run() {
    if (!mainForm_) return;
    mainForm_->Show();
    RethrowParkedException();

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        try {
            DispatchLoopMessage(message);
        } catch (...) {
            // Behind anything parked earlier in this dispatch: reported in order.
            ParkException(std::current_exception());
        }
        ShowParkedExceptions();
    }
}

void TApplication::Terminate() noexcept { PostQuitMessage(0); }
