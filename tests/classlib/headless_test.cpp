// What only the backend with no window system can be given: another screen
// density for the whole suite (TEST_SCREEN_PIXELS_PER_INCH), and a whole run
// of the application's loop inside a test, with what the driver does when a
// test ends or fails while that loop runs.
#include "application.h"
#include "headless_driver.h"
#include "parked_exception.h"
#include "test_form.h"

#include <gtest/gtest-spi.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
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
    // Set once the application's loop has returned.
    static inline bool loopEnded = false;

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

// The program of these tests: the loop form as the main form.
void RunLoopProgram() {
    Application.Initialize();
    LoopForm* form = nullptr;
    Application.CreateForm(form);
    Application.Run();
    LoopForm::loopEnded = true;
}

class HeadlessLoop : public test::Windows {
protected:
    void SetUp() override {
        LoopForm::clicked.clear();
        LoopForm::loopEnded = false;
    }
};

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
    headless::Program program(RunLoopProgram);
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
    headless::WaitForLoop();
    EXPECT_EQ(LoopForm::clicked, std::vector<std::string>{"Failing"}) << "a click came through the box";

    headless::PressKey(headless::TKey::Enter);
    EXPECT_EQ(headless::TopWindows().size(), 1u) << "the box outlived its answer";
    EXPECT_TRUE(headless::Enabled(window));
    EXPECT_EQ(headless::FocusedWindow().handle, failing.handle);
    headless::Click(good);
    headless::Close(window);
    program.Join();
    EXPECT_TRUE(LoopForm::loopEnded);
    EXPECT_EQ(LoopForm::clicked, (std::vector<std::string>{"Failing", "Good"}));
    EXPECT_FALSE(headless::Exists(window)) << "the window outlived its closing";
}

// A test body that fails an assertion while the program runs: with only the
// main form up, or with an error's box up as well.
void FailWhileTheProgramRuns(bool withBox) {
    headless::Program program(RunLoopProgram);
    if (withBox) {
        headless::PressKey(headless::TKey::Tab);
        headless::PressKey(headless::TKey::Enter);
    }
    ASSERT_EQ(headless::TopWindows().size(), 0u) << "failing on purpose";
}

// The driver ends the program the failed test left running, whichever loop
// waits, instead of waiting for it to end by itself: past that scope its
// loop has returned and the screen is the test thread's again.
TEST_F(HeadlessLoop, AFailedAssertionEndsTheProgram) {
    EXPECT_FATAL_FAILURE(FailWhileTheProgramRuns(false), "failing on purpose");
    EXPECT_TRUE(LoopForm::loopEnded);
    EXPECT_EQ(LoopForm::clicked, std::vector<std::string>{});

    LoopForm::loopEnded = false;
    EXPECT_FATAL_FAILURE(FailWhileTheProgramRuns(true), "failing on purpose");
    EXPECT_TRUE(LoopForm::loopEnded) << "the box kept the program";
    EXPECT_EQ(LoopForm::clicked, std::vector<std::string>{"Failing"});
    EXPECT_NO_THROW(headless::TopWindows()) << "the screen is still the program's";
}

// So does a test body that raises while the program runs.
TEST_F(HeadlessLoop, AnExceptionInTheTestEndsTheProgram) {
    EXPECT_THROW(
        {
            headless::Program program(RunLoopProgram);
            headless::BoxOf(headless::TopWindows().at(0));
        },
        std::logic_error);
    EXPECT_TRUE(LoopForm::loopEnded);
}

// Ending a program bounds the test's wait: one that does not end when asked
// ends the test process at once, saying why.
TEST(HeadlessProgramDeathTest, AProgramThatDoesNotEndWhenAskedEndsTheTestsAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // Busy outside any loop for ever, as a handler that hangs.
            const headless::Program stuck([] { std::promise<void>().get_future().wait(); },
                                          std::chrono::milliseconds(200));
        },
        ::testing::ExitedWithCode(EXIT_FAILURE), "did not end within 200 ms");
}

// A call that has to wait for a loop raises where none runs, instead of
// waiting for ever: on the GUI thread itself, from another thread while the
// GUI thread runs none, and once the program's loop has ended.
TEST_F(HeadlessLoop, ACallThatWaitsForTheLoopRaisesWhereNoneRuns) {
    EXPECT_THROW(headless::WaitForLoop(), headless::TNoLoop);

    std::promise<std::string> answer;
    std::future<std::string> answered = answer.get_future();
    std::thread([answer = std::move(answer)]() mutable {
        try {
            headless::TopWindows();
            answer.set_value("answered");
        } catch (const headless::TNoLoop&) {
            answer.set_value("no loop");
        } catch (...) {
            answer.set_exception(std::current_exception());
        }
    }).detach();
    ASSERT_EQ(answered.wait_for(std::chrono::seconds(5)), std::future_status::ready) << "the call waits for ever";
    EXPECT_EQ(answered.get(), "no loop");

    headless::Program ended([] { Application.Initialize(); });
    EXPECT_THROW(headless::WaitForLoop(), headless::TNoLoop);
    EXPECT_THROW(headless::TopWindows(), headless::TNoLoop);
    ended.Join();
}

// A program starts with nothing queued and nothing parked, whatever the one
// before left: here a key pressed and an error parked after its last loop.
TEST_F(HeadlessLoop, EachProgramStartsWithEmptyQueues) {
    headless::Program first([] {
        Application.Initialize();
        headless::PressKey(headless::TKey::Tab);
        ParkException(std::make_exception_ptr(Exception("Left by the first program")));
    });
    first.Join();

    headless::Program second(RunLoopProgram);
    const std::vector<WindowRef> shown = headless::TopWindows();
    ASSERT_EQ(shown.size(), 1u) << "a box for an error of the first program";
    EXPECT_EQ(headless::TextOf(headless::FocusedWindow()), "Good") << "the first program's key moved the focus";
    headless::Close(shown[0]);
    second.Join();
    EXPECT_TRUE(LoopForm::loopEnded);
}

}  // namespace
