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

// There is no window system to set up.
void TApplication::Initialize() {}

// Nothing can come from outside: what the driver queued is all there is, so
// the loop also ends when nothing is left to handle, where a window system's
// would wait.
void TApplication::Run() {
    if (!mainForm_) return;
    QuitRequested() = false;
    mainForm_->Show();
    ShowParkedExceptions();
    while (!QuitRequested() && DispatchNext()) ShowParkedExceptions();
}

void TApplication::Terminate() noexcept { QuitRequested() = true; }
