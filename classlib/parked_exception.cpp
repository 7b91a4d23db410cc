#include "parked_exception.h"

#include <windows.h>

#include <deque>
#include <utility>

namespace {

// One GUI thread: plain statics suffice.
std::deque<std::exception_ptr> parked;
bool wakePosted = false;

// A thread message: whichever loop takes it, it only wakes that loop. A modal
// loop may swallow it; the message loop looks for parked errors again when
// the modal loop's dispatch returns, and after each error box.
constexpr UINT kWakeMessage = WM_APP + 0x1E5;

}  // namespace

void ParkException(std::exception_ptr error) noexcept {
    try {
        parked.push_back(std::move(error));
    } catch (...) {
        return;  // no memory left even to remember it
    }
    if (!wakePosted) wakePosted = PostThreadMessageW(GetCurrentThreadId(), kWakeMessage, 0, 0) != 0;
}

std::exception_ptr TakeParkedException() noexcept {
    if (parked.empty()) {
        wakePosted = false;
        return nullptr;
    }
    std::exception_ptr error = std::move(parked.front());
    parked.pop_front();
    return error;
}

void RethrowParkedException() {
    if (std::exception_ptr error = TakeParkedException()) std::rethrow_exception(error);
}
