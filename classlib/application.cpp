/*
 * Sets up the process, owns the forms and runs the one message loop, showing every error in an
 * error box captioned with a title taken from the executable's path. Errors parked by window
 * procedures, which may not throw into Win32, are shown after each message in the order they were
 * parked.
 */
#include "application.h"

#include "application_title.h"
#include "dll_search.h"
#include "exceptions.h"
#include "form.h"
#include "message_box.h"
#include "parked_exception.h"
#include "report_text.h"
#include "text.h"

#include <windows.h>
#include <objbase.h>

TApplication Application;

namespace {

std::string ModuleFileName() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A path that does not fit comes back cut to the buffer's size, so only a shorter length
        // means it is whole; otherwise the buffer doubles, 260 then 520 characters, and the call
        // repeats.
        if (length < path.size()) {
            path.resize(length);
            return TextFromWide(path);
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace

TApplication::TApplication() {
    // Load system DLLs from the system folder only, never from the program's
    // own folder or the current directory.
    RestrictDllSearch();
    title_ = ApplicationTitle(ModuleFileName());
}

TApplication::~TApplication() {
    forms_.clear();
    if (comInitialized_) CoUninitialize();
}

void TApplication::Initialize() {
    // Kept so that CoUninitialize is called only after a successful join; S_FALSE, meaning already
    // joined, counts as success too.
    comInitialized_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
}

void TApplication::Adopt(std::unique_ptr<TForm> form) {
    if (!mainForm_) mainForm_ = form.get();
    forms_.push_back(std::move(form));
}

void TApplication::Run() {
    if (!mainForm_) return;
    mainForm_->Show();
    // An error parked while the main form was shown ends Run before the loop and reaches the
    // caller's handler.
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

void TApplication::ShowParkedExceptions() noexcept {
    // A box's own loop may park more errors; each gets its box after this one.
    while (std::exception_ptr error = TakeParkedException()) ShowOne(error);
}

void TApplication::Terminate() noexcept { PostQuitMessage(0); }

void TApplication::HandleException(std::exception_ptr error) noexcept {
    ShowOne(error);
    ShowParkedExceptions();
}

void TApplication::ShowOne(std::exception_ptr error) noexcept {
    try {
        std::rethrow_exception(error);
    } catch (const Exception& exception) {
        ShowException(exception);
    } catch (...) {
        ShowException(Exception(""));
    }
}

void TApplication::ShowException(const Exception& error) noexcept {
    const WindowRef owner = mainForm_ ? mainForm_->Handle() : WindowRef{};
    ShowErrorBox(owner, title_, ReportText(error.Message()));
}
