#pragma once

// What tests do to the backend with no window system, in place of a reader,
// a screen and a desktop. It reaches into the backend, as each window test
// driver reaches into its own; the product never includes it.
//
// Whatever a reader does is queued, as a window system queues its messages,
// and happens when a loop handles it: the application's Run, a box's wait,
// or ProcessEvents here. Called on the GUI thread (the one that set up the
// application), every function acts at once; called from another thread
// while the program runs there (Program), it acts once that loop has
// handled everything queued and waits for the reader, as a person acts on
// what the screen shows, and returns when it has. Where no loop runs there
// to take it, it raises TNoLoop at once.
#include "accessible_role.h"
#include "control.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace headless {

// A call had to wait for the program's loop, and none runs: the program's
// has ended, or none was ever run for this thread to wait for.
class TNoLoop : public std::logic_error {
public:
    TNoLoop();
};

// The keys a reader can press; Letter stands for any other.
enum class TKey { Tab, Right, Down, Left, Up, Enter, Escape, Space, Letter };

// The screen's density for fonts made from now on (96 unless set).
void SetScreenPixelsPerInch(int pixelsPerInch);

// Queues a key pressed, for the window that has the focus when it is handled.
void PressKey(TKey key, bool shift = false);
// Queues a mouse click on a window: a push button takes the focus and is
// clicked; any other window takes the focus.
void Click(WindowRef window);
// Queues the reader's closing of a top-level window (its close button).
void Close(WindowRef window);
// Another program's window becomes active at once: none of ours is.
void ActivateOtherProgram();
// A shown top-level window becomes the active one at once.
void Activate(WindowRef window);

// On the GUI thread only: handles everything queued, the oldest first, as
// the loop does, with whatever it queues meanwhile, and returns once nothing
// is left; errors stay parked, nothing is reported.
void ProcessEvents();
// From another thread: returns once the program's loop has handled
// everything queued and waits for the reader, so that what the test queued
// has had its effect by then. On the GUI thread, where no loop runs for it
// to wait for, it raises TNoLoop.
void WaitForLoop();
// Paints the window's client area now.
void Repaint(WindowRef window);

bool Exists(WindowRef window);
WindowRef FocusedWindow();
WindowRef ActiveWindow();
bool Shown(WindowRef window);
// False while a box it owns is up.
bool Enabled(WindowRef window);
// The shown top-level windows, oldest first: the program's forms and boxes.
std::vector<WindowRef> TopWindows();
// Where the window is: in its parent's client area; for a top-level window,
// its place on the screen and the size of its client area.
TBounds BoundsOf(WindowRef window);
std::string TextOf(WindowRef window);
std::vector<WindowRef> ChildrenOf(WindowRef window);
// A page control's tabs.
std::vector<std::string> TabsOf(WindowRef window);
// What a screen reader hears of the window.
std::string AccessibleNameOf(WindowRef window);
TAccessibleRole AccessibleRoleOf(WindowRef window);

// The colour of a client pixel after the last paint, 0xRRGGBB; a pixel that
// nothing painted is black.
std::uint32_t PixelAt(WindowRef window, int x, int y);
std::uint32_t PageColour() noexcept;

// An error box that is up: its caption, its message, the window that owns
// it (BoxOf throws for a window that is no box).
struct TBox {
    std::string caption;
    std::string text;
    WindowRef owner;
};
bool IsBox(WindowRef window);
TBox BoxOf(WindowRef window);

// The desktop: whether an application opens the files the program asks it
// to open (true unless set), and every file asked for so far, oldest first.
void SetDesktopOpensDocuments(bool opens);
std::vector<std::string> OpenRequests();

// A program on a GUI thread of its own: `program` runs there (it sets up the
// application and runs its loop, as main does) while the test thread drives.
// It starts with nothing queued and no error parked, whatever an earlier
// one left. Once it has ended, the screen is the test thread's again.
//
// A program still running when this object goes (the test returned, failed
// an assertion or raised) is asked to end as its main form's closing asks
// (the application's Terminate), and given `limit` to end. One that does
// not keeps the screen for good: the test process says so and ends at once,
// failed, rather than wait for the test runner's timeout.
class Program {
public:
    static constexpr std::chrono::milliseconds kEndLimit{5000};

    explicit Program(std::function<void()> program, std::chrono::milliseconds limit = kEndLimit);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Waits for the program to end of itself (its main window closed), at
    // most `limit`; raises std::runtime_error if it still runs then.
    void Join();

private:
    void TakeScreenBack();

    std::chrono::milliseconds limit_;
    std::future<void> ended_;
    std::thread thread_;
};

}  // namespace headless
