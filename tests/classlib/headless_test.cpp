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

// The loop shows the main form, gives it the first look at each key,
// reports each error in a box once its event is handled, and ends with the
// main form.
TEST_F(HeadlessLoop, TheLoopRunsTheApplicationUntilTheMainFormCloses) {
    LoopForm* form = nullptr;
    Application.CreateForm(form);
    TControl& good = test::Child(*form, "Good");
    headless::PressKey(headless::TKey::Tab);
    headless::PressKey(headless::TKey::Enter);
    headless::Click(good.Handle());
    headless::Close(form->Handle());
    headless::Click(good.Handle());

    Application.Run();
    EXPECT_EQ(LoopForm::clicked, (std::vector<std::string>{"Failing", "Good"}));
    const std::vector<headless::TErrorBox> boxes = headless::TakeErrorBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Tervalen");
    EXPECT_EQ(boxes[0].text, "The click failed.");
    EXPECT_FALSE(headless::Exists(form->Handle())) << "the window outlived its closing";
}

}  // namespace
