#include "button.h"

#include "parked_exception.h"

#include <algorithm>
#include <deque>

namespace {

// The button whose click's handler runs now, and the other buttons clicked
// meanwhile, in the order they were clicked. A handler's work may wait for
// the window system (the Windows shell pumps messages while it hands a
// document to an application that talks DDE), and the reader may click
// another document's button then: that click runs once the first is done,
// never inside it.
TButton* running = nullptr;
std::deque<TButton*> waiting;

TButton* TakeWaiting() noexcept {
    if (waiting.empty()) return nullptr;
    TButton* next = waiting.front();
    waiting.pop_front();
    return next;
}

}  // namespace

TButton::TButton(std::string_view name, std::string_view caption) : TControl(name), caption_(caption) {}

TButton::~TButton() {
    std::erase(waiting, this);
    if (running == this) running = nullptr;
}

void TButton::Click() {
    if (!OnClick) return;
    if (running) {
        // The button's own repeated click is dropped (a double click opens
        // once); another button's waits, once.
        if (running != this && std::find(waiting.begin(), waiting.end(), this) == waiting.end()) {
            waiting.push_back(this);
        }
        return;
    }
    for (TButton* next = this; next; next = TakeWaiting()) {
        if (!next->OnClick) continue;
        running = next;
        try {
            next->OnClick(next);
        } catch (...) {
            // Reported by the loop in the order the clicks ran; the clicks
            // that wait still run.
            ParkException(std::current_exception());
        }
        running = nullptr;
    }
}
