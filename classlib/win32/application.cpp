#include "application.h"

#include "application_title.h"
#include "dll_search.h"
#include "form.h"
#include "parked_exception.h"
#include "text.h"

#include <windows.h>
#include <objbase.h>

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

}  // namespace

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
            if (!mainForm_->PreTranslateMessage(&message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        } catch (...) {
            // Behind anything parked earlier in this dispatch: reported in order.
            ParkException(std::current_exception());
        }
        ShowParkedExceptions();
    }
}

void TApplication::Terminate() noexcept { PostQuitMessage(0); }
