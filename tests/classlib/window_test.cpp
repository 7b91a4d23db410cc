// The class layer's windows under faults, in this process, on each backend:
// a form built from a definition, controls whose windows cannot be made or
// that die before their parent, errors raised where the window system called,
// a cover that cannot be decoded.
#include "canvas.h"
#include "custom_control.h"
#include "font.h"
#include "page_control.h"
#include "parked_exception.h"
#include "test_form.h"
#include "window_driver.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using test::ButtonAt;
using test::Child;
using test::FormOf;
using test::kFont;
using test::MessageOf;
using test::ParkedMessages;
using test::TestForm;
using test::Windows;

TEST_F(Windows, AnUnknownHandlerFailsTheFormBeforeAnyWindowIsMade) {
    static constexpr TControlDefinition kControls[] = {ButtonAt("Known", 8, "KnownClick"),
                                                       ButtonAt("Unknown", 48, "NoSuchClick")};
    TestForm::windowsMade = 0;
    EXPECT_EQ(MessageOf([] { TestForm form(FormOf("TestUnknownHandler", kControls), {{"KnownClick", [](TObject*) {}}}); }),
              "Method NoSuchClick not found");
    EXPECT_EQ(TestForm::windowsMade, 0);
    TestForm::windowsMade = 0;
    TestForm made(FormOf("TestKnownHandlers", std::span(kControls, 1)), {{"KnownClick", [](TObject*) {}}});
    EXPECT_EQ(TestForm::windowsMade, 1) << "the count sees the form's window";
}

// Only a button can be clicked: a handler given to anything else would never
// run, and the definition is wrong.
TEST_F(Windows, AHandlerForAControlThatIsNotAButtonFailsTheFormBeforeAnyWindowIsMade) {
    static constexpr TControlDefinition kControls[] = {
        ButtonAt("Button", 8, "ButtonClick"),
        {.kind = TControlKind::PageControl, .name = "Pages", .left = 8, .top = 48, .width = 200, .height = 100,
         .tabOrder = 1, .font = &kFont, .onClick = "ButtonClick"}};
    TestForm::windowsMade = 0;
    EXPECT_EQ(MessageOf([] { TestForm form(FormOf("TestClickOnPages", kControls), {{"ButtonClick", [](TObject*) {}}}); }),
              "Pages has no OnClick event");
    EXPECT_EQ(TestForm::windowsMade, 0);
}

// What screen readers say of a control after its name is the name of the
// control its definition names (that control's own name for them, else its
// caption); a name without a control fails the form before any window is
// made.
TEST_F(Windows, AControlIsDescribedByTheControlItsDefinitionNames) {
    static constexpr TControlDefinition kNamed{.kind = TControlKind::Button, .name = "Named", .left = 8, .top = 48,
                                               .width = 120, .height = 25, .caption = "Caption",
                                               .accessibleName = "Spoken name", .tabOrder = 1, .font = &kFont};
    auto describedBy = [](std::string_view name) {
        TControlDefinition described = ButtonAt("Described", 88, "", {}, 2);
        described.describedBy = name;
        return described;
    };
    static constexpr std::string_view kCases[][2] = {
        {"Named", "Spoken name"}, {"Captioned", "Captioned"}, {"", ""}};
    for (const auto& [name, description] : kCases) {
        SCOPED_TRACE(std::string(name));
        const TControlDefinition controls[] = {ButtonAt("Captioned", 8, ""), kNamed, describedBy(name)};
        TestForm form(FormOf("TestDescribed", controls));
        EXPECT_EQ(Child(form, "Described").AccessibleDescription(), description);
        EXPECT_EQ(Child(form, "Named").AccessibleDescription(), "") << "the others are not described";
    }
    const TControlDefinition controls[] = {ButtonAt("Captioned", 8, ""), describedBy("Missing")};
    TestForm::windowsMade = 0;
    EXPECT_EQ(MessageOf([&] { TestForm form(FormOf("TestDescribedByNothing", controls)); }),
              "Component Missing not found");
    EXPECT_EQ(TestForm::windowsMade, 0);
}

// A control without a font of its own takes its parent's, also where the
// parent is the form.
TEST_F(Windows, AControlWithoutAFontOfItsOwnTakesItsParents) {
    static constexpr TControlDefinition kControls[] = {
        {.kind = TControlKind::Button, .name = "Plain", .left = 8, .top = 8, .width = 120, .height = 25,
         .caption = "Plain", .tabOrder = 0}};
    TestForm form(FormOf("TestParentsFont", kControls));
    EXPECT_EQ(Child(form, "Plain").Font(), form.Font());
    EXPECT_NE(form.Font(), nullptr);
}

// A control whose window the window system refuses to make.
class RefusedWindow : public TControl {
public:
    RefusedWindow() : TControl("Refused") {}

protected:
    TNativeWindow* CreateWindowHandle(TNativeWindow*, const TBounds&) override { return nullptr; }
};

TEST_F(Windows, AControlWhoseWindowCannotBeMadeIsLeftWithoutParent) {
    TestForm form(FormOf("TestRefusedChild", {}));
    const TFont font(kFont, -11);
    RefusedWindow control;
    EXPECT_EQ(MessageOf([&] { control.CreateIn(form, {8, 8, 50, 50}, font); }), "Error creating window Refused");
    EXPECT_EQ(control.Handle().handle, nullptr);
    EXPECT_EQ(control.Parent(), nullptr);
    EXPECT_TRUE(form.Children().empty());
}

// A form that cannot take a child once the child's window exists.
class RefusingForm : public TestForm {
public:
    using TestForm::TestForm;
    void ChildCreated(TControl&) override { throw Exception("No room for the control"); }
};

TEST_F(Windows, AChildItsParentCannotTakeLosesItsWindowAndHasNoParent) {
    RefusingForm form(FormOf("TestRefusingParent", {}));
    const TFont font(kFont, -11);
    TButton button("Refused", "Refused");
    EXPECT_EQ(MessageOf([&] { button.CreateIn(form, {8, 8, 100, 25}, font); }), "No room for the control");
    EXPECT_EQ(button.Handle().handle, nullptr);
    EXPECT_EQ(button.Parent(), nullptr);
    EXPECT_TRUE(form.Children().empty());
}

// A click the window system has queued for a button reaches it while it
// lives, and nothing once it has died, though its parent lives on.
TEST_F(Windows, AControlThatDiesTakesItsWindowAndLeavesItsParent) {
    TestForm form(FormOf("TestDyingChild", {}));
    form.Show();
    const TFont font(kFont, -11);
    for (const bool dies : {false, true}) {
        SCOPED_TRACE(dies ? "the button dies" : "the button lives");
        int clicks = 0;
        WindowRef window;
        {
            auto button = std::make_unique<TButton>("Dying", "Dying");
            button->OnClick = [&](TObject*) { ++clicks; };
            button->CreateIn(form, {8, 8, 100, 25}, font);
            window = button->Handle();
            ASSERT_TRUE(test::WindowExists(window));
            ASSERT_EQ(form.Children(), std::vector<TControl*>{button.get()});
            test::PostClick(*button);
            if (dies) {
                button.reset();
                EXPECT_FALSE(test::WindowExists(window)) << "the window outlives its control";
                EXPECT_TRUE(form.Children().empty()) << "the form still leads to the dead control";
            }
            test::ProcessEvents();
        }
        EXPECT_EQ(clicks, dies ? 0 : 1);
    }
}

// A system control's window, gone with its parent's, no longer leads to the
// control, nor the control to it.
TEST_F(Windows, AControlWhoseParentGoesFirstIsLeftWithoutWindowOrParent) {
    auto form = std::make_unique<TestForm>(FormOf("TestParentGoesFirst", {}));
    const TFont font(kFont, -11);
    TButton button("Outliving", "Outliving");
    button.CreateIn(*form, {8, 8, 100, 25}, font);
    form.reset();
    EXPECT_EQ(button.Handle().handle, nullptr) << "the window went with the form's";
    EXPECT_EQ(button.Parent(), nullptr);
}

// Controls that let a test call what the backend defines for every control.
class OrphanButton : public TButton {
public:
    OrphanButton() : TButton("Orphan", "Orphan") {}
    using TButton::UseFont;
};

class OrphanPages : public TPageControl {
public:
    OrphanPages() : TPageControl("OrphanPages") {}
    using TPageControl::UseFont;
};

bool IsEmpty(const TBounds& area) { return area.left == 0 && area.top == 0 && area.width == 0 && area.height == 0; }

// A control whose window went with its parent's takes what every control may
// be given as before, and changes nothing: no font, no focus (the focus stays
// where it was), an empty area.
TEST_F(Windows, AControlWhoseWindowWentWithItsParentsTakesAFontTheFocusAndASizeRequestHarmlessly) {
    static constexpr TControlDefinition kKept[] = {ButtonAt("Kept", 8, {})};
    TestForm other(FormOf("TestFocusKept", kKept));
    other.Show();
    test::BringToFront(other);
    TControl& kept = Child(other, "Kept");
    kept.SetFocus();
    ASSERT_TRUE(kept.Focused());

    auto form = std::make_unique<TestForm>(FormOf("TestParentWentFirst", {}));
    const TFont font(kFont, -11);
    OrphanButton button;
    OrphanPages pages;
    button.CreateIn(*form, {8, 8, 100, 25}, font);
    pages.CreateIn(*form, {8, 40, 200, 100}, font);
    form.reset();
    ASSERT_EQ(button.Handle().handle, nullptr);
    ASSERT_EQ(pages.Handle().handle, nullptr);

    button.UseFont(font);
    pages.UseFont(font);
    button.SetFocus();
    pages.SetFocus();
    EXPECT_FALSE(button.Focused());
    EXPECT_TRUE(kept.Focused()) << "the focus left the window that has it";
    EXPECT_TRUE(IsEmpty(button.ClientArea()));
    EXPECT_TRUE(IsEmpty(pages.ClientArea()));
}

// The hooks a control of the class layer's own heard, in order; a hook that
// reaches it once its death has begun is marked so. It dies as a form does:
// its destructor lets its window go while it is still whole.
struct HookLog {
    std::vector<std::string> heard;
    bool dying = false;
    void Heard(const std::string& hook) { heard.push_back(dying ? hook + " while dying" : hook); }
    // How often it heard Closing, dying or not.
    long Closings() const {
        return std::count_if(heard.begin(), heard.end(), [](const std::string& hook) { return hook.starts_with("Closing"); });
    }
};

class HookedForm : public TestForm {
public:
    HookedForm(HookLog& log, const TFormDefinition& definition) : TestForm(definition), log_(log) {}
    ~HookedForm() override {
        log_.dying = true;
        ReleaseWindow();
    }

protected:
    void Activated() override {
        log_.Heard("Activated");
        TestForm::Activated();
    }
    void Deactivated() override {
        log_.Heard("Deactivated");
        TestForm::Deactivated();
    }
    void Closing() override {
        log_.Heard("Closing");
        TestForm::Closing();
    }

private:
    HookLog& log_;
};

class HookedControl : public TCustomControl {
public:
    explicit HookedControl(HookLog& log) : TCustomControl("Hooked", "TestHooked"), log_(log) {}
    ~HookedControl() override {
        log_.dying = true;
        ReleaseWindow();
    }

protected:
    void Paint(TCanvas& canvas) override {
        log_.Heard("Paint");
        FillWithPageColour(canvas, ClientArea());
    }
    void Activated() override { log_.Heard("Activated"); }
    void Deactivated() override { log_.Heard("Deactivated"); }
    void Closing() override { log_.Heard("Closing"); }

private:
    HookLog& log_;
};

bool HeardWhileDying(const HookLog& log) {
    return std::any_of(log.heard.begin(), log.heard.end(),
                       [](const std::string& hook) { return hook.ends_with("while dying"); });
}

// A control that dies takes its window with it and hears nothing of that
// window's end: not the form that is shown and active, nor a control of its
// own that has the focus.
TEST_F(Windows, ADyingControlHearsNothingOfItsWindowsEnd) {
    HookLog formLog;
    HookLog controlLog;
    auto form = std::make_unique<HookedForm>(formLog, FormOf("TestDyingForm", {}));
    form->Show();
    test::BringToFront(*form);
    const TFont font(kFont, -11);
    auto control = std::make_unique<HookedControl>(controlLog);
    control->CreateIn(*form, {8, 8, 50, 50}, font);
    control->SetFocus();
    test::RepaintNow(*control);
    test::ProcessEvents();

    control.reset();
    test::ProcessEvents();
    EXPECT_FALSE(HeardWhileDying(controlLog)) << ::testing::PrintToString(controlLog.heard);
    EXPECT_EQ(controlLog.Closings(), 0);
    form.reset();
    test::ProcessEvents();
    EXPECT_FALSE(HeardWhileDying(formLog)) << ::testing::PrintToString(formLog.heard);
    EXPECT_EQ(formLog.Closings(), 0);
}

// Closing comes once to every window of the class layer's own that goes
// without its control: closed by the reader, or gone with its parent's; and
// never again when its control dies afterwards.
TEST_F(Windows, ClosingComesOnceWhicheverWayTheWindowEnds) {
    const TFont font(kFont, -11);
    for (const bool closedByTheReader : {true, false}) {
        SCOPED_TRACE(closedByTheReader ? "the reader closes the window" : "the form dies");
        HookLog formLog;
        HookLog childLog;
        auto form = std::make_unique<HookedForm>(formLog, FormOf("TestClosingOnce", {}));
        form->Show();
        test::BringToFront(*form);
        HookedControl child(childLog);
        child.CreateIn(*form, {8, 8, 50, 50}, font);
        if (closedByTheReader) {
            test::CloseWindow(*form);
            EXPECT_EQ(form->Handle().handle, nullptr) << "the closed window is still there";
            EXPECT_EQ(formLog.Closings(), 1);
        }
        form.reset();
        test::ProcessEvents();
        EXPECT_EQ(child.Handle().handle, nullptr);
        EXPECT_EQ(childLog.Closings(), 1) << ::testing::PrintToString(childLog.heard);
        EXPECT_EQ(formLog.Closings(), closedByTheReader ? 1 : 0) << ::testing::PrintToString(formLog.heard);
    }
}

// Nothing thrown where the window system called the class layer (a click, a
// key, a paint) crosses back into it: each error is parked, in the order
// they came, for the loop to report.
TEST_F(Windows, ErrorsRaisedWhereTheWindowSystemCalledAreParkedInOrder) {
    static constexpr TControlDefinition kControls[] = {ButtonAt("First", 8, "FirstClick"),
                                                       ButtonAt("Second", 48, "SecondClick", {}, 1)};
    TestForm form(FormOf("TestParkedErrors", kControls),
                  {{"FirstClick", [](TObject*) { throw Exception("First failed"); }},
                   {"SecondClick", [](TObject*) { throw 42; }}});
    form.Show();
    test::BringToFront(form);
    TControl& first = Child(form, "First");
    TControl& second = Child(form, "Second");

    test::PostClick(first);
    test::PostClick(second);
    test::ProcessEvents();
    test::SendClick(first);
    EXPECT_EQ(ParkedMessages(), (std::vector<std::string>{"First failed", "not an Exception", "First failed"}));

    // Enter on the focused button clicks it from the form's look at the key.
    second.SetFocus();
    ASSERT_TRUE(second.Focused());
    test::PressKey(test::TKey::Enter);
    EXPECT_EQ(ParkedMessages(), std::vector<std::string>{"not an Exception"});
}

// The cover is a JPEG whose header reads but whose decoding fails
// (make_broken_cover.py).
TEST_F(Windows, ACoverThatCannotBeDecodedIsReportedOnceAndThePageShowsInItsPlace) {
    static constexpr TControlDefinition kControls[] = {{.kind = TControlKind::Image,
                                                        .name = "Cover",
                                                        .left = 20,
                                                        .top = 20,
                                                        .width = 137,
                                                        .height = 193,
                                                        .font = &kFont,
                                                        .picture = "BROKENCOVER"}};
    TestForm form(FormOf("TestBrokenCover", kControls));
    form.Show();
    test::BringToFront(form);
    const TControl& image = Child(form, "Cover");

    test::RepaintNow(image);
    EXPECT_EQ(ParkedMessages(), std::vector<std::string>{"JPEG error: Quantization table 0x01 was not defined"});
    for (int paint = 0; paint < 3; ++paint) test::RepaintNow(image);
    EXPECT_EQ(ParkedMessages(), std::vector<std::string>{}) << "reported again by a later paint";
    EXPECT_TRUE(test::ScreenShowsOnlyThePageOver(image));
}

}  // namespace
