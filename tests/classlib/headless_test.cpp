// What only the backend with no window system can be given: another screen
// density for the whole suite (TEST_SCREEN_PIXELS_PER_INCH), and a whole run
// of the application's loop inside a test.
#include "application.h"
#include "headless_driver.h"
#include "test_form.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class ScreenDensity : public ::testing::Environment {
public:
    void SetUp() override {
        if (const char* density = std::getenv("TEST_SCREEN_PIXELS_PER_INCH")) {
            headless::SetScreenPixelsPerInch(std::atoi(density));
        }
    }
};
const auto* const kScreenDensity = ::testing::AddGlobalTestEnvironment(new ScreenDensity);

// The application's main form: two buttons, the second failing.
class LoopForm : public TForm {
public:
    explicit LoopForm(TApplication& application) : TForm(application) {
        static constexpr TControlDefinition kControls[] = {test::ButtonAt("Good", 8, "Click"),
                                                           test::ButtonAt("Failing", 48, "Click", {}, 1)};
        Load(test::FormOf("TestLoop", kControls));
    }

    static inline std::vector<std::string> clicked;

protected:
    TNotifyEvent FindMethod(std::string_view name) override {
        if (name != "Click") return TForm::FindMethod(name);
        return [](TObject* sender) {
            const std::string& button = static_cast<TControl*>(sender)->Name();
            clicked.push_back(button);
            if (button == "Failing") throw Exception("The click failed");
        };
    }
};

class HeadlessLoop : public test::Windows {};

// The control of that caption among the window's children and theirs.
WindowRef Captioned(WindowRef window, const std::string& caption) {
    for (const WindowRef child : headless::ChildrenOf(window)) {
        if (headless::TextOf(child) == caption) return child;
        if (const WindowRef found = Captioned(child, caption); found.handle) return found;
    }
    return {};
}

// The loop shows the main form, gives it the first look at each key, and
// waits for the reader until the main form closes; an error's box waits for
// the reader too, its owner taking no input meanwhile, and gives the focus
// back.
TEST_F(HeadlessLoop, TheLoopRunsUntilTheMainFormClosesAndABoxUntilTheReaderAnswersIt) {
    LoopForm::clicked.clear();
    headless::Program program([] {
        Application.Initialize();
        LoopForm* form = nullptr;
        Application.CreateForm(form);
        Application.Run();
    });
    const std::vector<WindowRef> shown = headless::TopWindows();
    ASSERT_EQ(shown.size(), 1u) << "the loop ended with nothing to do";
    const WindowRef window = shown[0];
    const WindowRef good = Captioned(window, "Good");
    const WindowRef failing = Captioned(window, "Failing");
    headless::PressKey(headless::TKey::Tab);
    headless::PressKey(headless::TKey::Enter);

    const std::vector<WindowRef> withBox = headless::TopWindows();
    ASSERT_EQ(withBox.size(), 2u) << "no box";
    const headless::TBox box = headless::BoxOf(withBox[1]);
    EXPECT_EQ(box.caption, "Tervalen");
    EXPECT_EQ(box.text, "The click failed.");
    EXPECT_EQ(box.owner.handle, window.handle);
    EXPECT_FALSE(headless::Enabled(window));
    headless::Click(good);
    EXPECT_EQ(LoopForm::clicked, std::vector<std::string>{"Failing"}) << "a click came through the box";

    headless::PressKey(headless::TKey::Enter);
    EXPECT_EQ(headless::TopWindows().size(), 1u) << "the box outlived its answer";
    EXPECT_TRUE(headless::Enabled(window));
    EXPECT_EQ(headless::FocusedWindow().handle, failing.handle);
    headless::Click(good);
    headless::Close(window);
    program.Join();
    EXPECT_EQ(LoopForm::clicked, (std::vector<std::string>{"Failing", "Good"}));
    EXPECT_FALSE(headless::Exists(window)) << "the window outlived its closing";
}

}  // namespace
