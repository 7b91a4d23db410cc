// Focus and the keyboard in a form of the class layer, on each backend: the
// first control in tab order gets the focus, Tab and Shift+Tab follow the
// tab order, the arrows move among the buttons of one page, Enter and Space
// click the focused button, and the focus comes back with the window.
#include "test_form.h"
#include "window_driver.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using test::ButtonAt;
using test::Child;
using test::FormOf;
using test::kFont;
using test::TestForm;
using test::TKey;

// A page control with one page whose buttons were made in another order
// than their tab order (B, C, A), and one button beside the page control.
constexpr TControlDefinition kControls[] = {
    {.kind = TControlKind::PageControl, .name = "Pages", .left = 8, .top = 8, .width = 280, .height = 200,
     .tabOrder = 0, .font = &kFont},
    {.kind = TControlKind::TabSheet, .name = "Page", .parent = "Pages", .caption = "Page", .font = &kFont},
    ButtonAt("A", 8, "Click", "Page", 3),
    ButtonAt("B", 48, "Click", "Page", 1),
    ButtonAt("C", 88, "Click", "Page", 2),
    ButtonAt("Outside", 215, "Click", {}, 4)};

class Keyboard : public test::Windows {
protected:
    void SetUp() override {
        form_ = std::make_unique<TestForm>(
            FormOf("TestKeyboard", kControls),
            std::map<std::string, TNotifyEvent>{
                {"Click", [this](TObject* sender) { ++clicks_[static_cast<TControl*>(sender)->Name()]; }}});
        form_->Show();
        test::BringToFront(*form_);
    }

    TControl& Control(std::string_view name) { return Child(*form_, name); }

    // The name of the control that has the focus.
    std::string Focus() {
        for (const char* name : {"Pages", "Page", "A", "B", "C", "Outside"}) {
            if (Control(name).Focused()) return name;
        }
        return "none";
    }

    std::unique_ptr<TestForm> form_;
    std::map<std::string, int> clicks_;
};

TEST_F(Keyboard, TheFirstActivationFocusesTheFirstControlInTabOrder) { EXPECT_EQ(Focus(), "Pages"); }

TEST_F(Keyboard, TabAndShiftTabFollowTheTabOrderAndWrap) {
    const std::vector<std::string> order{"Pages", "B", "C", "A", "Outside"};
    for (std::size_t step = 1; step <= order.size(); ++step) {
        test::PressKey(TKey::Tab);
        EXPECT_EQ(Focus(), order[step % order.size()]) << "after " << step << " Tab presses";
    }
    test::PressKey(TKey::Tab, true);
    EXPECT_EQ(Focus(), "Outside");
    test::PressKey(TKey::Tab, true);
    EXPECT_EQ(Focus(), "A");
}

TEST_F(Keyboard, ArrowsMoveAmongTheButtonsOfOnePageInTabOrderAndWrap) {
    struct Step {
        const char* from;
        TKey key;
        const char* to;
    };
    for (const Step step : {Step{"B", TKey::Right, "C"}, Step{"C", TKey::Down, "A"}, Step{"A", TKey::Down, "B"},
                            Step{"B", TKey::Up, "A"}, Step{"A", TKey::Left, "C"},
                            Step{"Outside", TKey::Down, "Outside"}}) {
        SCOPED_TRACE(std::string(step.from) + " -> " + step.to);
        Control(step.from).SetFocus();
        ASSERT_EQ(Focus(), step.from);
        test::PressKey(step.key);
        EXPECT_EQ(Focus(), step.to);
    }
    EXPECT_TRUE(clicks_.empty());
}

// On the page control the arrows switch pages; there is one page.
TEST_F(Keyboard, ArrowsOnThePageControlAreItsOwn) {
    for (const TKey key : {TKey::Right, TKey::Down, TKey::Left, TKey::Up}) {
        test::PressKey(key);
        EXPECT_EQ(Focus(), "Pages");
    }
}

TEST_F(Keyboard, EnterAndSpaceClickTheFocusedButtonEveryTime) {
    Control("C").SetFocus();
    test::PressKey(TKey::Enter);
    test::PressKey(TKey::Enter);
    test::PressKey(TKey::Space);
    EXPECT_EQ(clicks_, (std::map<std::string, int>{{"C", 3}}));
    EXPECT_EQ(Focus(), "C");
}

// No button is a default or a cancel button.
TEST_F(Keyboard, EnterAndEscapeOnThePageControlDoNothing) {
    test::PressKey(TKey::Enter);
    test::PressKey(TKey::Escape);
    EXPECT_TRUE(clicks_.empty());
    EXPECT_EQ(Focus(), "Pages");
}

TEST_F(Keyboard, TheFocusComesBackWhenTheWindowIsActiveAgain) {
    Control("A").SetFocus();
    test::ActivateAnotherWindow();
    EXPECT_EQ(Focus(), "none");
    test::BringToFront(*form_);
    EXPECT_EQ(Focus(), "A");
}

}  // namespace
