/*
 * Drives the headless backend from tests: each action or question is wrapped in a closure run on
 * the GUI thread through OnScreen, a false result becomes TNoLoop, and answers are copied back
 * into a local. Program runs the program on a thread of its own, which takes the screen, clears
 * any leftover queue, parked errors and open requests, then signals the waiting constructor before
 * running it. When the program ends, that thread leaves the screen, and the test thread takes it
 * back after joining. The destructor asks a program still running to terminate, and ends the
 * process if it does not stop in time.
 */
#include "headless_driver.h"

#include "application.h"
#include "headless_window.h"
#include "parked_exception.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace headless {

namespace {

// Runs `look` on the GUI thread.
void Look(const std::function<void()>& look) {
    // OnScreen reports false when no loop took the closure.
    if (!OnScreen(look)) throw TNoLoop();
}

// What `look` answers, looked at on the GUI thread.
template <class Answer>
auto OnScreenAnswer(Answer look) {
    // answer is value-initialised and then assigned on the GUI thread, so the answer type must be
    // default-constructible and assignable.
    decltype(look()) answer{};
    Look([&] { answer = look(); });
    return answer;
}

const THeadlessWindow& Existing(WindowRef window) {
    const THeadlessWindow* existing = LiveWindow(window.handle);
    if (!existing) throw std::logic_error("no such window");
    return *existing;
}

WindowRef RefOf(THeadlessWindow* window) { return {NativeOf(window)}; }

}  // namespace

TNoLoop::TNoLoop() : std::logic_error("no loop of a program runs to take the call") {}

void SetScreenPixelsPerInch(int pixelsPerInch) {
    Look([&] { SetScreenDensity(pixelsPerInch); });
}

void PressKey(TKey key, bool shift) {
    // The same keys in the same order.
    Look([&] { QueueKey(static_cast<THeadlessKey>(key), shift); });
}

void Click(WindowRef window) {
    // The window is looked up on the GUI thread when the click is queued; a window already gone is
    // passed on as null.
    Look([&] { QueueClick(LiveWindow(window.handle)); });
}

void Close(WindowRef window) {
    Look([&] { QueueClose(LiveWindow(window.handle)); });
}

void ActivateOtherProgram() {
    // Null makes none of the program's windows active.
    Look([] { ActivateWindow(nullptr); });
}

void Activate(WindowRef window) {
    Look([&] { ActivateWindow(LiveWindow(window.handle)); });
}

void ProcessEvents() {
    // The loop repeats while DispatchNext reports something handled, and stops once the queue is
    // empty.
    while (DispatchNext(false)) {
    }
}

void WaitForLoop() {
    // On the GUI thread Look would run at once, not after a loop, so the promised wait could not
    // happen.
    if (OnGuiThread()) throw TNoLoop();
    // The empty closure returning is itself the sign that the loop got this far.
    Look([] {});
}

void Repaint(WindowRef window) {
    Look([&] { PaintWindow(LiveWindow(window.handle)); });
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
        // A child counts as shown when its top-level window is.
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
            // Keeps windows that are alive, parentless and shown, in EveryWindow's order.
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
        // Coordinates are client pixels; any outside the bounds throw rather than index past the
        // buffer.
        if (x < 0 || y < 0 || x >= painted.bounds.width || y >= painted.bounds.height) {
            throw std::out_of_range("pixel");
        }
        // Row-major: in a window 100 wide, (3, 2) is at 2 * 100 + 3 = 203.
        const std::size_t at = static_cast<std::size_t>(y) * painted.bounds.width + x;
        // A buffer shorter than the bounds, as before a paint, gives black (0) for the pixels it
        // lacks.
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
    Look([&] { DesktopOpensDocuments() = opens; });
}

std::vector<std::string> OpenRequests() {
    return OnScreenAnswer([] { return ::OpenRequests(); });
}

// The constructor returns only after the new thread has taken the screen, so the test's first call
// waits for this program's loop.
Program::Program(std::function<void()> program, std::chrono::milliseconds limit) : limit_(limit) {
    // Both promises are the thread's own: each lives on while it is set,
    // however soon this returns.
    std::promise<void> taken;
    std::future<void> screenTaken = taken.get_future();
    std::promise<void> ended;
    ended_ = ended.get_future();
    thread_ = std::thread([taken = std::move(taken), ended = std::move(ended), program = std::move(program)]() mutable {
        TakeScreen();
        TakeLooks();
        // Nothing a reader did or a loop left unreported before it.
        ClearQueue();
        // Drains every parked error an earlier program left.
        while (TakeParkedException()) {
        }
        // A desktop of its own, which opens documents.
        ::OpenRequests().clear();
        DesktopOpensDocuments() = true;
        // The test thread's looks wait for this thread's loop from now on.
        taken.set_value();
        program();
        // However the program ended, its loop is gone: what the test thread
        // still asks fails instead of waiting.
        LeaveScreen();
        ended.set_value();
    });
    screenTaken.wait();
}

Program::~Program() {
    // A thread already joined by Join has nothing left to end.
    if (!thread_.joinable()) return;
    const auto deadline = std::chrono::steady_clock::now() + limit_;
    // Terminate is asked for only if the program has not ended, and OnScreen stops waiting at the
    // deadline if no loop takes it.
    if (ended_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        // As the main form's closing asks; a loop that has just ended, or
        // takes nothing before the deadline, is not asked.
        (void)OnScreen([] { Application.Terminate(); }, deadline);
    }
    // One deadline covers both the request and the ending; a thread still running cannot be joined
    // without hanging, so the process exits instead.
    if (ended_.wait_until(deadline) != std::future_status::ready) {
        // stdout is flushed first because _Exit does not flush streams, so earlier test output is
        // kept.
        std::fflush(stdout);
        std::fprintf(stderr,
                     "headless::Program: the program did not end within %lld ms of being asked to; "
                     "its GUI thread keeps the screen, so the tests end here, failed\n",
                     static_cast<long long>(limit_.count()));
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    TakeScreenBack();
}

void Program::Join() {
    if (!thread_.joinable()) return;
    // Unlike the destructor, this never asks the program to end; it only waits.
    if (ended_.wait_for(limit_) != std::future_status::ready) {
        throw std::runtime_error("the program did not end within " + std::to_string(limit_.count()) + " ms");
    }
    TakeScreenBack();
}

void Program::TakeScreenBack() {
    // Joining first ensures the program thread has left the screen before this thread takes it.
    thread_.join();
    TakeScreen();
}

}  // namespace headless
