#pragma once

// Internal to the class layer: the windows of the backend with no window
// system. They live in this process's memory as a tree of plain objects; a
// queue stands in for the window system's messages, a paint draws into the
// window's own pixels, and a box waits, as the others' do, until the reader
// answers it. What a reader does comes from a driver that reaches in here
// (the tests' headless_driver.h), on the GUI thread or through OnScreen.
#include "control.h"
#include "font.h"
#include "shell.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct TFont::TNative {
    int height = 0;  // the character height in pixels
    bool bold = false;
};

// The fonts are of fixed cells: "0" stands two pixels taller than the
// character height, and every character is half as wide as that, rounded up.
int TextHeightOf(const TFont::TNative& font) noexcept;

struct THeadlessWindow {
    bool alive = true;  // a window's memory is never reused: a stale reference finds it dead
    THeadlessWindow* parent = nullptr;
    std::vector<THeadlessWindow*> children;
    // The control the window belongs to; null once the control let it go.
    TControl* control = nullptr;
    // A window of the class layer's own class (the form, a page, a custom
    // control) calls its control's hooks; a system control (a push button, a
    // page control) looks after itself.
    bool callsHooks = false;
    bool pushButton = false;
    bool pageControl = false;
    bool pageBackground = false;  // painted over with the page's colour before its control paints
    bool shown = false;    // a top-level window is hidden until shown
    bool enabled = true;   // a top-level window takes no input while a box it owns is up
    bool box = false;      // an error box: its text is its message's, its one push button OK
    bool answered = false; // the box's OK was pressed
    THeadlessWindow* owner = nullptr;  // a box's
    TBounds bounds;        // in the parent's client area; a top-level window's left and top are on the screen
    std::string text;
    TFont::TNative font;
    std::string accessibleName;
    TAccessibleRole accessibleRole = TAccessibleRole::Client;
    std::vector<std::string> tabs;  // a page control's
    std::vector<std::uint32_t> pixels;  // what the last paint left, row by row
};

inline THeadlessWindow* WindowOf(TNativeWindow* window) noexcept { return reinterpret_cast<THeadlessWindow*>(window); }
inline TNativeWindow* NativeOf(THeadlessWindow* window) noexcept { return reinterpret_cast<TNativeWindow*>(window); }

// What a control paints on: the pixels of its window's client area, 0xRRGGBB.
struct TCanvas {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t>& pixels;
};

// A page's background, the colour the classic button face has.
constexpr std::uint32_t kPageColour = 0xD4D0C8;

// The keys a reader can press; Letter stands for any other.
enum class THeadlessKey { Tab, Right, Down, Left, Up, Enter, Escape, Space, Letter };

// The screen: every window there is, which one is active, which has the
// focus, and the queue of what the reader did. All of it belongs to the GUI
// thread, the one that set up the application (TApplication::Initialize).
THeadlessWindow* MakeWindow(THeadlessWindow* parent, const TBounds& bounds, std::string_view text);
// Takes the window and its children off the screen; its own windows that
// still belong to a control are told they are closing, then let go.
void DestroyWindow(THeadlessWindow* window) noexcept;
THeadlessWindow* RootOf(THeadlessWindow* window) noexcept;
// Makes a shown, enabled top-level window the active one, as a click on its
// frame does; null: another program's window becomes active.
void ActivateWindow(THeadlessWindow* window);
// Gives the keyboard focus to a window, activating its top-level window
// first, as Win32 does; a window in a hidden or disabled one gets nothing.
void FocusWindow(THeadlessWindow* window);
THeadlessWindow* FocusedWindow() noexcept;
THeadlessWindow* ActiveTopWindow() noexcept;
int ScreenDensity() noexcept;
void SetScreenDensity(int pixelsPerInch) noexcept;
// Every window made, alive or not, oldest first.
std::vector<THeadlessWindow*> EveryWindow();

// The one step of every loop: handles the oldest thing queued (a key goes to
// its form first). With nothing queued it returns false at once, or, when
// `wait`, first runs what the driver waits to do on the screen and then
// waits for the next thing. An error raised there is parked.
bool DispatchNext(bool wait);
// The loop's own wake-up, queued.
void QueueWake();
// Set by the application's Terminate: the loop ends.
bool& QuitRequested() noexcept;
// What the driver queues: a key for the window with the focus when it is
// handled, a click, the closing of a top-level window.
void QueueKey(THeadlessKey key, bool shift);
void QueueClick(THeadlessWindow* window);
void QueueClose(THeadlessWindow* window);
// Paints a window of the class layer's own whole, now.
void PaintWindow(THeadlessWindow* window);
// The window, or null when it is gone (or never was one).
THeadlessWindow* LiveWindow(TNativeWindow* handle) noexcept;

// The calling thread becomes the GUI thread (the one that sets up the
// application); for the thread that already is, nothing changes. A new one
// runs no loop yet: the driver's looks from any other thread find none to
// wait for.
void TakeScreen();
// The GUI thread runs its loop, or is about to: the driver's looks from any
// other thread wait for it from now on.
void TakeLooks() noexcept;
// The GUI thread's loop has ended: looks waiting, and any made later from
// another thread, find no loop.
void LeaveScreen() noexcept;
// True on the GUI thread, and anywhere while no thread has taken the screen.
bool OnGuiThread() noexcept;
// Runs `look` on the GUI thread: at once when called there, otherwise once
// its loop has handled everything queued and waits, as a reader acts on
// what the screen shows. Returns once it has run (what it raised is raised
// here), or false at once where no loop takes looks, and once `deadline`
// has passed before the loop took it.
[[nodiscard]] bool OnScreen(const std::function<void()>& look,
                            std::optional<std::chrono::steady_clock::time_point> deadline = std::nullopt);
// Drops whatever is queued: a new program starts with nothing the reader
// did before it.
void ClearQueue() noexcept;

// The desktop: the files ShellOpen was asked to open, oldest first, and
// whether an application opens them (where none does, the caller is told
// from the loop, as an opener that ends later tells it).
std::vector<std::string>& OpenRequests() noexcept;
bool& DesktopOpensDocuments() noexcept;
void QueueNothingOpened(THeadlessWindow* owner, TNothingOpened nothingOpened);

// Each backend's dispatch of what happens to its windows to the control's
// hooks; errors are the caller's to park.
struct TWindowEvents {
    static void Attach(THeadlessWindow* window, TControl& control) noexcept;
    static void Detach(THeadlessWindow* window) noexcept;
    static void Paint(THeadlessWindow& window);
    static void Activated(THeadlessWindow& window);
    static void Deactivated(THeadlessWindow& window);
    static void Closing(THeadlessWindow& window);
};
