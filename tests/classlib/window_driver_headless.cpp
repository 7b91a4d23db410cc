/*
 * Maps each driver call onto the headless driver. Clicks, keys and closes go into its queue, and
 * the calls that stand for a reader's action drain that queue before returning. PostClick leaves
 * its click waiting for the next ProcessEvents.
 */
#include "window_driver.h"

#include "headless_driver.h"

#include <string>

namespace test {

void ProcessEvents() { headless::ProcessEvents(); }

void PostClick(const TControl& button) { headless::Click(button.Handle()); }

void SendClick(const TControl& button) {
    // A click on the screen is queued: the ones before it go first.
    headless::Click(button.Handle());
    headless::ProcessEvents();
}

void PressKey(TKey key, bool shift) {
    using headless::TKey::Tab, headless::TKey::Right, headless::TKey::Down, headless::TKey::Left, headless::TKey::Up,
        headless::TKey::Enter, headless::TKey::Escape, headless::TKey::Space;
    // In the order of test::TKey.
    constexpr headless::TKey kKeys[] = {Tab, Right, Down, Left, Up, Enter, Escape, Space};
    // Indexed by the enum's value: Enter is 5, so kKeys[5] is the headless Enter.
    headless::PressKey(kKeys[static_cast<int>(key)], shift);
    headless::ProcessEvents();
}

void CloseWindow(const TControl& form) {
    headless::Close(form.Handle());
    headless::ProcessEvents();
}

// Returns without draining the queue.
void RepaintNow(const TControl& control) { headless::Repaint(control.Handle()); }

bool WindowExists(WindowRef window) { return headless::Exists(window); }

void BringToFront(const TControl& form) { headless::Activate(form.Handle()); }

void ActivateAnotherWindow() { headless::ActivateOtherProgram(); }

TBounds PlaceOf(const TControl& control) { return headless::BoundsOf(control.Handle()); }

::testing::AssertionResult ScreenShowsOnlyThePageOver(const TControl& control) {
    const TBounds place = PlaceOf(control);
    // Checks once, without waiting, pixel by pixel in row order, and fails at the first pixel that
    // differs from the page colour; a control of zero width or height passes.
    for (int y = 0; y < place.height; ++y)
        for (int x = 0; x < place.width; ++x)
            if (headless::PixelAt(control.Handle(), x, y) != headless::PageColour())
                return ::testing::AssertionFailure() << x << "," << y << " is " << headless::PixelAt(control.Handle(), x, y)
                                                     << ", not the page's " << headless::PageColour();
    return ::testing::AssertionSuccess();
}

}  // namespace test
