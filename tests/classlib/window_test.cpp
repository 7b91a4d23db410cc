// The class layer's windows under faults, in this process, on each backend:
// a form built from a definition, controls whose windows cannot be made or
// that die before their parent, clicks that arrive while a click's handler
// still runs, a cover that cannot be decoded.
#include "application.h"
#include "button.h"
#include "exceptions.h"
#include "font.h"
#include "form.h"
#include "parked_exception.h"
#include "window_driver.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The window system is set up once, as the program does before its first form.
class WindowSystem : public ::testing::Environment {
public:
    void SetUp() override { Application.Initialize(); }
};
const auto* const kWindowSystem = ::testing::AddGlobalTestEnvironment(new WindowSystem);

constexpr TFontDefinition kFont{"MS Sans Serif", -11, false};

// A form of the class layer with the handlers a test gives it; it counts the
// windows made for it.
class TestForm : public TForm {
public:
    explicit TestForm(const TFormDefinition& definition, std::map<std::string, TNotifyEvent> handlers = {})
        : TForm(Application), handlers_(std::move(handlers)) {
        Load(definition);
    }

    static inline int windowsMade = 0;

protected:
    TNotifyEvent FindMethod(std::string_view name) override {
        const auto found = handlers_.find(std::string(name));
        return found != handlers_.end() ? found->second : TForm::FindMethod(name);
    }
    // Every control's window goes inside the form's: none can come before it.
    TNativeWindow* CreateWindowHandle(TNativeWindow* parent, const TBounds& bounds) override {
        ++windowsMade;
        return TForm::CreateWindowHandle(parent, bounds);
    }

private:
    std::map<std::string, TNotifyEvent> handlers_;
};

TFormDefinition FormOf(std::string_view className, std::span<const TControlDefinition> controls) {
    return {.className = className,
            .caption = "Test",
            .left = 40,
            .top = 40,
            .clientWidth = 300,
            .clientHeight = 250,
            .font = kFont,
            .controls = controls};
}

constexpr TControlDefinition ButtonAt(std::string_view name, int top, std::string_view onClick) {
    return {.kind = TControlKind::Button, .name = name, .left = 8, .top = top, .width = 120, .height = 25,
            .caption = name, .tabOrder = 0, .font = &kFont, .onClick = onClick};
}

// The form's control of that name.
TControl& Child(const TControl& parent, std::string_view name) {
    for (TControl* child : parent.Children()) {
        if (child->Name() == name) return *child;
    }
    throw std::runtime_error("no control " + std::string(name));
}

std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Exception& error) {
        return error.Message();
    }
    return "no exception";
}

// The messages of every error parked so far, oldest first.
std::vector<std::string> ParkedMessages() {
    std::vector<std::string> messages;
    while (std::exception_ptr error = TakeParkedException()) {
        try {
            std::rethrow_exception(error);
        } catch (const Exception& exception) {
            messages.push_back(exception.Message());
        } catch (...) {
            messages.push_back("not an Exception");
        }
    }
    return messages;
}

class Windows : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(ParkedMessages(), std::vector<std::string>{}); }
};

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

TEST_F(Windows, AControlThatDiesTakesItsWindowAndLeavesItsParent) {
    TestForm form(FormOf("TestDyingChild", {}));
    const TFont font(kFont, -11);
    int clicks = 0;
    WindowRef window;
    {
        TButton button("Dying", "Dying");
        button.OnClick = [&](TObject*) { ++clicks; };
        button.CreateIn(form, {8, 8, 100, 25}, font);
        window = button.Handle();
        ASSERT_TRUE(test::WindowExists(window));
        ASSERT_EQ(form.Children(), std::vector<TControl*>{&button});
    }
    EXPECT_FALSE(test::WindowExists(window)) << "the window outlives its control";
    EXPECT_TRUE(form.Children().empty()) << "the form still leads to the dead control";
    test::ProcessEvents();
    EXPECT_EQ(clicks, 0);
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

TEST_F(Windows, AClickWhileAClickHandlerRunsIsIgnored) {
    static constexpr TControlDefinition kControls[] = {ButtonAt("First", 8, "FirstClick"),
                                                       ButtonAt("Second", 48, "SecondClick")};
    int first = 0, second = 0;
    const TControl* firstButton = nullptr;
    const TControl* secondButton = nullptr;
    TestForm form(FormOf("TestNestedClicks", kControls),
                  {{"FirstClick",
                    [&](TObject*) {
                        ++first;
                        // Clicks that come while the handler waits for the
                        // window system, as the shell's open request may.
                        test::PostClick(*secondButton);
                        test::PostClick(*firstButton);
                        test::ProcessEvents();
                    }},
                   {"SecondClick", [&](TObject*) { ++second; }}});
    form.Show();
    firstButton = &Child(form, "First");
    secondButton = &Child(form, "Second");

    test::SendClick(*firstButton);
    test::ProcessEvents();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);

    // Once the handler has returned, clicks work again.
    test::SendClick(*secondButton);
    test::SendClick(*firstButton);
    test::ProcessEvents();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 2);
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
