#include "headless_driver.h"

#include "headless_window.h"

#include <future>
#include <stdexcept>
#include <utility>

namespace headless {

namespace {

// What `look` answers, looked at on the GUI thread.
template <class Look>
auto OnScreenAnswer(Look look) {
    decltype(look()) answer{};
    OnScreen([&] { answer = look(); });
    return answer;
}

const THeadlessWindow& Existing(WindowRef window) {
    const THeadlessWindow* existing = LiveWindow(window.handle);
    if (!existing) throw std::logic_error("no such window");
    return *existing;
}

WindowRef RefOf(THeadlessWindow* window) { return {NativeOf(window)}; }

}  // namespace

void SetScreenPixelsPerInch(int pixelsPerInch) {
    OnScreen([&] { SetScreenDensity(pixelsPerInch); });
}

void PressKey(TKey key, bool shift) {
    // The same keys in the same order.
    OnScreen([&] { QueueKey(static_cast<THeadlessKey>(key), shift); });
}

void Click(WindowRef window) {
    OnScreen([&] { QueueClick(LiveWindow(window.handle)); });
}

void Close(WindowRef window) {
    OnScreen([&] { QueueClose(LiveWindow(window.handle)); });
}

void ActivateOtherProgram() {
    OnScreen([] { ActivateWindow(nullptr); });
}

void Activate(WindowRef window) {
    OnScreen([&] { ActivateWindow(LiveWindow(window.handle)); });
}

void ProcessEvents() {
    while (DispatchNext(false)) {
    }
}

void Repaint(WindowRef window) {
    OnScreen([&] { PaintWindow(LiveWindow(window.handle)); });
}

bool Exists(WindowRef window) {
    return OnScreenAnswer([&] { return LiveWindow(window.handle) != nullptr; });
}

WindowRef FocusedWindow() {
    return OnScreenAnswer([] { return RefOf(::FocusedWindow()); });
}

WindowRef ActiveWindow() {
    return OnScreenAnswer([] { return RefOf(ActiveTopWindow()); });
}

bool Shown(WindowRef window) {
    return OnScreenAnswer([&] {
        THeadlessWindow* shown = LiveWindow(window.handle);
        return shown && RootOf(shown)->shown;
    });
}

bool Enabled(WindowRef window) {
    return OnScreenAnswer([&] {
        const THeadlessWindow* root = RootOf(LiveWindow(window.handle));
        return root && root->enabled;
    });
}

std::vector<WindowRef> TopWindows() {
    return OnScreenAnswer([] {
        std::vector<WindowRef> shown;
        for (THeadlessWindow* window : EveryWindow()) {
            if (window->alive && !window->parent && window->shown) shown.push_back(RefOf(window));
        }
        return shown;
    });
}

TBounds BoundsOf(WindowRef window) {
    return OnScreenAnswer([&] { return Existing(window).bounds; });
}

std::string TextOf(WindowRef window) {
    return OnScreenAnswer([&] { return Existing(window).text; });
}

std::vector<WindowRef> ChildrenOf(WindowRef window) {
    return OnScreenAnswer([&] {
        std::vector<WindowRef> children;
        for (THeadlessWindow* child : Existing(window).children) children.push_back(RefOf(child));
        return children;
    });
}

std::vector<std::string> TabsOf(WindowRef window) {
    return OnScreenAnswer([&] { return Existing(window).tabs; });
}

std::string AccessibleNameOf(WindowRef window) {
    return OnScreenAnswer([&] { return Existing(window).accessibleName; });
}

TAccessibleRole AccessibleRoleOf(WindowRef window) {
    return OnScreenAnswer([&] { return Existing(window).accessibleRole; });
}

std::uint32_t PixelAt(WindowRef window, int x, int y) {
    return OnScreenAnswer([&] {
        const THeadlessWindow& painted = Existing(window);
        if (x < 0 || y < 0 || x >= painted.bounds.width || y >= painted.bounds.height) {
            throw std::out_of_range("pixel");
        }
        const std::size_t at = static_cast<std::size_t>(y) * painted.bounds.width + x;
        return at < painted.pixels.size() ? painted.pixels[at] : 0;
    });
}

std::uint32_t PageColour() noexcept { return kPageColour; }

bool IsBox(WindowRef window) {
    return OnScreenAnswer([&] { return Existing(window).box; });
}

TBox BoxOf(WindowRef window) {
    return OnScreenAnswer([&] {
        const THeadlessWindow& box = Existing(window);
        if (!box.box) throw std::logic_error("no box");
        // Its children: the message, then OK.
        return TBox{box.text, box.children.at(0)->text, RefOf(box.owner)};
    });
}

void SetDesktopOpensDocuments(bool opens) {
    OnScreen([&] { DesktopOpensDocuments() = opens; });
}

std::vector<std::string> OpenRequests() {
    return OnScreenAnswer([] { return ::OpenRequests(); });
}

Program::Program(std::function<void()> program) {
    std::promise<void> taken;
    std::future<void> screenTaken = taken.get_future();
    thread_ = std::thread([&taken, program = std::move(program)] {
        TakeScreen();
        // A desktop of its own, which opens documents.
        ::OpenRequests().clear();
        DesktopOpensDocuments() = true;
        // The test thread's looks wait for this thread's loop from now on.
        taken.set_value();
        program();
        // However the program ended, its loop is gone: what the test thread
        // still asks fails instead of waiting.
        LeaveScreen();
    });
    screenTaken.wait();
}

Program::~Program() { Join(); }

void Program::Join() {
    if (!thread_.joinable()) return;
    thread_.join();
    // The screen is the starting thread's again.
    TakeScreen();
}

}  // namespace headless
