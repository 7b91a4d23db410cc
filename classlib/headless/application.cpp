#include "application.h"

#include "form.h"
#include "headless_window.h"
#include "parked_exception.h"

bool WakeMessageLoop() noexcept {
    try {
        QueueWake();
        return true;
    } catch (...) {
        return false;
    }
}

struct TApplication::TPlatform {};

TApplication::TApplication() : title_(APPLICATION_DISPLAY_NAME), platform_(std::make_unique<TPlatform>()) {}

TApplication::~TApplication() = default;

// There is no window system to set up: the thread that sets up the
// application becomes the GUI thread.
void TApplication::Initialize() { TakeScreen(); }

// Waits, when nothing is queued, for the reader (the driver) as a window
// system's loop waits for its messages. The windows go with the loop, as on
// Qt, so that the application can run another main form afterwards.
void TApplication::Run() {
    if (!mainForm_) return;
    QuitRequested() = false;
    TakeLooks();
    mainForm_->Show();
    ShowParkedExceptions();
    while (!QuitRequested()) {
        DispatchNext(true);
        ShowParkedExceptions();
    }
    mainForm_ = nullptr;
    forms_.clear();
    LeaveScreen();
}

// Called outside a dispatch too (the driver ends a program that a failed
// test left running): a loop that waits comes back to see it.
void TApplication::Terminate() noexcept {
    QuitRequested() = true;
    WakeMessageLoop();
}
