#include "headless_window.h"

#include "form.h"
#include "parked_exception.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <utility>

namespace {

struct TEvent {
    enum class TKind { Key, Click, Close, Wake } kind;
    THeadlessWindow* window = nullptr;
    headless::TKey key = headless::TKey::Letter;
    bool shift = false;
};

struct TScreen {
    // Every window ever made: a window's memory outlives it, so that what
    // refers to a dead one finds it dead.
    std::vector<std::unique_ptr<THeadlessWindow>> windows;
    THeadlessWindow* active = nullptr;
    THeadlessWindow* focus = nullptr;
    std::deque<TEvent> queue;
    bool quit = false;
    int pixelsPerInch = 96;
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
    if (!window || !window->alive || !window->own || !window->control) return;
    try {
        hook(*window);
    } catch (...) {
        ParkException(std::current_exception());
    }
}

using TNavigationKey = TForm::TNavigationKey;

std::optional<TNavigationKey> NavigationKeyOf(headless::TKey key) {
    switch (key) {
        case headless::TKey::Tab:
            return TNavigationKey::Tab;
        case headless::TKey::Right:
            return TNavigationKey::Right;
        case headless::TKey::Down:
            return TNavigationKey::Down;
        case headless::TKey::Left:
            return TNavigationKey::Left;
        case headless::TKey::Up:
            return TNavigationKey::Up;
        case headless::TKey::Enter:
            return TNavigationKey::Enter;
        case headless::TKey::Escape:
            return TNavigationKey::Escape;
        case headless::TKey::Space:
        case headless::TKey::Letter:
            break;
    }
    return std::nullopt;
}

// A key goes to the form of the window it was pressed in first; what the
// form leaves goes to the window: a push button clicks on Space.
void DeliverKey(THeadlessWindow& window, headless::TKey key, bool shift) {
    auto* form = dynamic_cast<TForm*>(RootOf(&window)->control);
    const std::optional<TNavigationKey> navigation = NavigationKeyOf(key);
    if (form && navigation && form->NavigationKey(*navigation, shift && key == headless::TKey::Tab)) return;
    if (window.pushButton && key == headless::TKey::Space && window.control) window.control->Click();
}

// A push button takes the focus and is clicked; a page control takes the
// focus; any other window activates its top-level window.
void DeliverClick(THeadlessWindow& window) {
    if (window.pushButton || window.pageControl) {
        FocusWindow(&window);
    } else {
        ActivateWindow(RootOf(&window));
    }
    if (window.pushButton && window.alive && window.control) window.control->Click();
}

void Dispatch(const TEvent& event) {
    // A key goes to the window that has the focus when the loop takes it.
    THeadlessWindow* window = event.kind == TEvent::TKind::Key ? Screen().focus : event.window;
    if (event.kind == TEvent::TKind::Wake || !window || !window->alive) return;
    switch (event.kind) {
        case TEvent::TKind::Key:
            DeliverKey(*window, event.key, event.shift);
            break;
        case TEvent::TKind::Click:
            DeliverClick(*window);
            break;
        case TEvent::TKind::Close:
            DestroyWindow(window);
            break;
        case TEvent::TKind::Wake:
            break;
    }
}

void Queue(TEvent event) { Screen().queue.push_back(event); }

}  // namespace

THeadlessWindow* LiveWindow(TNativeWindow* handle) noexcept {
    THeadlessWindow* window = WindowOf(handle);
    for (const auto& made : Screen().windows) {
        if (made.get() == window) return window->alive ? window : nullptr;
    }
    return nullptr;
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
    if (window && (!window->alive || !window->shown)) return;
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
    if (!root->shown) return;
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

bool DispatchNext() {
    TScreen& screen = Screen();
    if (screen.queue.empty()) return false;
    const TEvent event = screen.queue.front();
    screen.queue.pop_front();
    try {
        Dispatch(event);
    } catch (...) {
        ParkException(std::current_exception());
    }
    return true;
}

void QueueWake() { Queue({TEvent::TKind::Wake}); }

void QueueKey(headless::TKey key, bool shift) { Queue({TEvent::TKind::Key, nullptr, key, shift}); }

void QueueClick(THeadlessWindow* window) { Queue({TEvent::TKind::Click, window}); }

void QueueClose(THeadlessWindow* window) { Queue({TEvent::TKind::Close, window}); }

bool& QuitRequested() noexcept { return Screen().quit; }

void PaintWindow(THeadlessWindow* window) {
    if (!window || !window->alive || !window->own) return;
    window->pixels.assign(static_cast<std::size_t>(window->bounds.width) * window->bounds.height,
                          window->pageBackground ? kPageColour : 0);
    Tell(window, TWindowEvents::Paint);
}
