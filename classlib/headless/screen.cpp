#include "headless_window.h"

#include "form.h"
#include "parked_exception.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace {

struct TEvent {
    enum class TKind { Key, Click, Close, Wake, NothingOpened } kind;
    THeadlessWindow* window = nullptr;
    THeadlessKey key = THeadlessKey::Letter;
    bool shift = false;
    TNothingOpened nothingOpened;
};

// A look of the driver's at the screen, waiting for the GUI thread's loop.
struct TLook {
    const std::function<void()>& look;
    std::exception_ptr error;
    bool done = false;
    bool ran = false;  // false once done: no loop took it
};

struct TScreen {
    // The GUI thread's own.
    // Every window ever made: a window's memory outlives it, so that what
    // refers to a dead one finds it dead.
    std::vector<std::unique_ptr<THeadlessWindow>> windows;
    THeadlessWindow* active = nullptr;
    THeadlessWindow* focus = nullptr;
    std::deque<TEvent> queue;
    bool quit = false;
    int pixelsPerInch = 96;
    std::vector<std::string> openRequests;
    bool opensDocuments = true;

    // Shared with the driver's threads, under `lock`.
    std::mutex lock;
    std::condition_variable changed;
    std::thread::id gui;
    bool takesLooks = false;  // the GUI thread's loop runs, or is about to
    std::deque<TLook*> looks;
};

// Never destroyed: forms owned by the application object go as the process
// ends, after any static of this file would have.
TScreen& Screen() {
    static TScreen& screen = *new TScreen;
    return screen;
}

// Runs a control's hook; nothing thrown there may unwind into the screen's
// own bookkeeping.
template <class Hook>
void Tell(THeadlessWindow* window, Hook hook) noexcept {
    if (!window || !window->alive || !window->callsHooks || !window->control) return;
    try {
        hook(*window);
    } catch (...) {
        ParkException(std::current_exception());
    }
}

using TNavigationKey = TForm::TNavigationKey;

std::optional<TNavigationKey> NavigationKeyOf(THeadlessKey key) {
    switch (key) {
        case THeadlessKey::Tab:
            return TNavigationKey::Tab;
        case THeadlessKey::Right:
            return TNavigationKey::Right;
        case THeadlessKey::Down:
            return TNavigationKey::Down;
        case THeadlessKey::Left:
            return TNavigationKey::Left;
        case THeadlessKey::Up:
            return TNavigationKey::Up;
        case THeadlessKey::Enter:
            return TNavigationKey::Enter;
        case THeadlessKey::Escape:
            return TNavigationKey::Escape;
        case THeadlessKey::Space:
        case THeadlessKey::Letter:
            break;
    }
    return std::nullopt;
}

// A key goes to the form of the window it was pressed in first; what the
// form leaves goes to the window: a push button clicks on Space. In a box,
// Enter, Space and Escape press its OK.
void DeliverKey(THeadlessWindow& window, THeadlessKey key, bool shift) {
    THeadlessWindow* root = RootOf(&window);
    if (root->box) {
        if (key == THeadlessKey::Enter || key == THeadlessKey::Space || key == THeadlessKey::Escape) {
            root->answered = true;
        }
        return;
    }
    auto* form = dynamic_cast<TForm*>(root->control);
    const std::optional<TNavigationKey> navigation = NavigationKeyOf(key);
    if (form && navigation && form->NavigationKey(*navigation, shift && key == THeadlessKey::Tab)) return;
    if (window.pushButton && key == THeadlessKey::Space && window.control) window.control->Click();
}

// A push button takes the focus and is clicked (a box's OK answers it); a
// page control takes the focus; any other window activates its top-level
// window.
void DeliverClick(THeadlessWindow& window) {
    if (window.pushButton || window.pageControl) {
        FocusWindow(&window);
    } else {
        ActivateWindow(RootOf(&window));
    }
    if (!window.pushButton || !window.alive) return;
    if (RootOf(&window)->box) {
        RootOf(&window)->answered = true;
    } else if (window.control) {
        window.control->Click();
    }
}

void Dispatch(const TEvent& event) {
    if (event.kind == TEvent::TKind::NothingOpened) {
        // Told while the window it was asked for lasts, and never after.
        if (!event.window || event.window->alive) event.nothingOpened();
        return;
    }
    // A key goes to the window that has the focus when the loop takes it.
    THeadlessWindow* window = event.kind == TEvent::TKind::Key ? Screen().focus : event.window;
    if (event.kind == TEvent::TKind::Wake || !window || !window->alive) return;
    // A window that a box keeps disabled takes no input.
    if (!RootOf(window)->enabled) return;
    switch (event.kind) {
        case TEvent::TKind::Key:
            DeliverKey(*window, event.key, event.shift);
            break;
        case TEvent::TKind::Click:
            DeliverClick(*window);
            break;
        case TEvent::TKind::Close:
            if (window->box) {
                window->answered = true;
            } else {
                DestroyWindow(window);
            }
            break;
        case TEvent::TKind::Wake:
        case TEvent::TKind::NothingOpened:
            break;
    }
}

void Queue(TEvent event) { Screen().queue.push_back(std::move(event)); }

// Runs the looks the driver waits to make, if any; false when there were none.
bool RunLooks(std::unique_lock<std::mutex>& lock) {
    TScreen& screen = Screen();
    if (screen.looks.empty()) return false;
    while (!screen.looks.empty()) {
        TLook* look = screen.looks.front();
        screen.looks.pop_front();
        lock.unlock();
        try {
            look->look();
        } catch (...) {
            look->error = std::current_exception();
        }
        lock.lock();
        look->ran = true;
        look->done = true;
        screen.changed.notify_all();
    }
    return true;
}

}  // namespace

THeadlessWindow* LiveWindow(TNativeWindow* handle) noexcept {
    THeadlessWindow* window = WindowOf(handle);
    for (const auto& made : Screen().windows) {
        if (made.get() == window) return window->alive ? window : nullptr;
    }
    return nullptr;
}

std::vector<THeadlessWindow*> EveryWindow() {
    std::vector<THeadlessWindow*> every;
    for (const auto& made : Screen().windows) every.push_back(made.get());
    return every;
}

THeadlessWindow* MakeWindow(THeadlessWindow* parent, const TBounds& bounds, std::string_view text) {
    auto window = std::make_unique<THeadlessWindow>();
    window->parent = parent;
    window->bounds = bounds;
    window->text = text;
    window->shown = parent != nullptr;
    THeadlessWindow* made = window.get();
    Screen().windows.push_back(std::move(window));
    if (parent) parent->children.push_back(made);
    return made;
}

void DestroyWindow(THeadlessWindow* window) noexcept {
    if (!window || !window->alive) return;
    TScreen& screen = Screen();
    // As on Win32: the window hears of its end before its children do.
    Tell(window, TWindowEvents::Closing);
    while (!window->children.empty()) DestroyWindow(window->children.back());
    TWindowEvents::Detach(window);
    if (screen.focus == window) screen.focus = nullptr;
    if (screen.active == window) screen.active = nullptr;
    if (window->parent) std::erase(window->parent->children, window);
    window->alive = false;
}

THeadlessWindow* RootOf(THeadlessWindow* window) noexcept {
    while (window && window->parent) window = window->parent;
    return window;
}

void ActivateWindow(THeadlessWindow* window) {
    TScreen& screen = Screen();
    if (window && (!window->alive || !window->shown || !window->enabled)) return;
    if (screen.active == window) return;
    THeadlessWindow* previous = screen.active;
    screen.active = window;
    // The window that is left sees the focus where it was, to remember it.
    Tell(previous, TWindowEvents::Deactivated);
    if (screen.focus && RootOf(screen.focus) != window) screen.focus = nullptr;
    Tell(window, TWindowEvents::Activated);
}

void FocusWindow(THeadlessWindow* window) {
    TScreen& screen = Screen();
    if (!window || !window->alive) return;
    THeadlessWindow* root = RootOf(window);
    if (!root->shown || !root->enabled) return;
    if (screen.active != root) ActivateWindow(root);
    if (!window->alive) return;
    screen.focus = window;
    // A window of the class layer's own takes no keys itself: its control
    // may pass the focus on.
    Tell(window, TWindowEvents::Activated);
}

THeadlessWindow* FocusedWindow() noexcept { return Screen().focus; }

THeadlessWindow* ActiveTopWindow() noexcept { return Screen().active; }

int ScreenDensity() noexcept { return Screen().pixelsPerInch; }

void SetScreenDensity(int pixelsPerInch) noexcept { Screen().pixelsPerInch = pixelsPerInch; }

bool DispatchNext(bool wait) {
    TScreen& screen = Screen();
    while (screen.queue.empty()) {
        if (!wait) return false;
        // The program has nothing left to do: the driver looks and acts
        // now; then the loop waits for it.
        std::unique_lock lock(screen.lock);
        if (!RunLooks(lock)) screen.changed.wait(lock, [&] { return !screen.looks.empty(); });
    }
    const TEvent event = std::move(screen.queue.front());
    screen.queue.pop_front();
    try {
        Dispatch(event);
    } catch (...) {
        ParkException(std::current_exception());
    }
    return true;
}

void QueueWake() { Queue({TEvent::TKind::Wake}); }

void QueueKey(THeadlessKey key, bool shift) { Queue({TEvent::TKind::Key, nullptr, key, shift}); }

void QueueClick(THeadlessWindow* window) { Queue({TEvent::TKind::Click, window}); }

void QueueClose(THeadlessWindow* window) { Queue({TEvent::TKind::Close, window}); }

void QueueNothingOpened(THeadlessWindow* owner, TNothingOpened nothingOpened) {
    Queue({TEvent::TKind::NothingOpened, owner, THeadlessKey::Letter, false, std::move(nothingOpened)});
}

bool& QuitRequested() noexcept { return Screen().quit; }

std::vector<std::string>& OpenRequests() noexcept { return Screen().openRequests; }

bool& DesktopOpensDocuments() noexcept { return Screen().opensDocuments; }

void PaintWindow(THeadlessWindow* window) {
    if (!window || !window->alive || !window->callsHooks) return;
    window->pixels.assign(static_cast<std::size_t>(window->bounds.width) * window->bounds.height,
                          window->pageBackground ? kPageColour : 0);
    Tell(window, TWindowEvents::Paint);
}

void TakeScreen() {
    TScreen& screen = Screen();
    const std::lock_guard lock(screen.lock);
    if (screen.gui == std::this_thread::get_id()) return;
    screen.gui = std::this_thread::get_id();
    screen.takesLooks = false;
}

void TakeLooks() noexcept {
    TScreen& screen = Screen();
    const std::lock_guard lock(screen.lock);
    screen.takesLooks = true;
}

void LeaveScreen() noexcept {
    TScreen& screen = Screen();
    const std::lock_guard lock(screen.lock);
    screen.takesLooks = false;
    for (TLook* look : screen.looks) look->done = true;
    screen.looks.clear();
    screen.changed.notify_all();
}

bool OnGuiThread() noexcept {
    TScreen& screen = Screen();
    const std::lock_guard lock(screen.lock);
    return screen.gui == std::thread::id{} || screen.gui == std::this_thread::get_id();
}

bool OnScreen(const std::function<void()>& look, std::optional<std::chrono::steady_clock::time_point> deadline) {
    TScreen& screen = Screen();
    std::unique_lock lock(screen.lock);
    if (screen.gui == std::thread::id{} || screen.gui == std::this_thread::get_id()) {
        lock.unlock();
        look();
        return true;
    }
    if (!screen.takesLooks) return false;
    TLook waiting{look};
    screen.looks.push_back(&waiting);
    screen.changed.notify_all();
    const auto done = [&] { return waiting.done; };
    if (!deadline) {
        screen.changed.wait(lock, done);
    } else if (!screen.changed.wait_until(lock, *deadline, done)) {
        // Not taken yet: it never will be. Taken: it runs now, on this
        // thread's memory, and has to be waited for.
        if (std::erase(screen.looks, &waiting) > 0) return false;
        screen.changed.wait(lock, done);
    }
    if (waiting.error) std::rethrow_exception(waiting.error);
    return waiting.ran;
}

void ClearQueue() noexcept { Screen().queue.clear(); }
