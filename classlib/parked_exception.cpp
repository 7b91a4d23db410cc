#include "parked_exception.h"

#include <deque>
#include <utility>

namespace {

// One GUI thread: plain statics suffice.
std::deque<std::exception_ptr> parked;
bool wakePosted = false;

}  // namespace

void ParkException(std::exception_ptr error) noexcept {
    try {
        parked.push_back(std::move(error));
    } catch (...) {
        return;  // no memory left even to remember it
    }
    if (!wakePosted) wakePosted = WakeMessageLoop();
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
