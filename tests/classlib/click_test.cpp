// Clicks that come while a click's handler runs, as they do when the handler
// waits for the window system (the Windows shell pumps messages while it
// hands a document to an application that talks DDE): the same button's is
// dropped, another button's runs once the first is done, once.
#include "font.h"
#include "test_form.h"
#include "window_driver.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using test::ButtonAt;
using test::Child;
using test::FormOf;
using test::ParkedMessages;
using test::TestForm;
using test::Windows;

class Clicks : public Windows {
protected:
    static constexpr TControlDefinition kControls[] = {ButtonAt("First", 8, "FirstClick"),
                                                       ButtonAt("Second", 48, "SecondClick", {}, 1),
                                                       ButtonAt("Third", 88, "ThirdClick", {}, 2)};

    // The form whose first button's handler lets `during` happen, as a wait
    // for the window system would, then fails if `firstFails`.
    void Make(std::function<void()> during, bool firstFails = false) {
        form_ = std::make_unique<TestForm>(
            FormOf("TestClicks", kControls),
            std::map<std::string, TNotifyEvent>{{"FirstClick",
                                                 [this, during, firstFails](TObject*) {
                                                     ran_.push_back("First");
                                                     during();
                                                     ran_.push_back("First done");
                                                     if (firstFails) throw Exception("First failed");
                                                 }},
                                                {"SecondClick", [this](TObject*) { ran_.push_back("Second"); }},
                                                {"ThirdClick", [this](TObject*) { ran_.push_back("Third"); }}});
        form_->Show();
    }
    TControl& Button(std::string_view name) { return Child(*form_, name); }

    std::unique_ptr<TestForm> form_;
    std::vector<std::string> ran_;
};

TEST_F(Clicks, TheSameButtonsClickDuringItsHandlerIsDropped) {
    Make([this] {
        test::PostClick(Button("First"));
        test::ProcessEvents();
    });
    test::SendClick(Button("First"));
    test::ProcessEvents();
    EXPECT_EQ(ran_, (std::vector<std::string>{"First", "First done"}));

    // Once the handler has returned, the button clicks again.
    test::SendClick(Button("First"));
    test::ProcessEvents();
    EXPECT_EQ(ran_.size(), 4u);
}

TEST_F(Clicks, AnotherButtonsClickDuringAHandlerRunsOnceTheHandlerIsDoneOnce) {
    Make([this] {
        // Twice: the second is the same click waiting, not another.
        test::PostClick(Button("Second"));
        test::PostClick(Button("Third"));
        test::PostClick(Button("Second"));
        test::ProcessEvents();
    });
    test::SendClick(Button("First"));
    test::ProcessEvents();
    EXPECT_EQ(ran_, (std::vector<std::string>{"First", "First done", "Second", "Third"}));
}

TEST_F(Clicks, AClickThatWaitedRunsAlsoWhenTheFirstFailsAndEachErrorIsParkedInOrder) {
    Make(
        [this] {
            test::PostClick(Button("Second"));
            test::ProcessEvents();
        },
        true);
    test::SendClick(Button("First"));
    test::ProcessEvents();
    EXPECT_EQ(ran_, (std::vector<std::string>{"First", "First done", "Second"}));
    EXPECT_EQ(ParkedMessages(), std::vector<std::string>{"First failed"});
}

// A button that dies while its click waits takes the click with it.
TEST_F(Clicks, AWaitingClickOfAButtonThatDiesIsDropped) {
    const TFont font(test::kFont, -11);
    auto doomed = std::make_unique<TButton>("Doomed", "Doomed");
    doomed->OnClick = [this](TObject*) { ran_.push_back("Doomed"); };
    Make([&] {
        test::PostClick(*doomed);
        test::ProcessEvents();
        doomed.reset();
    });
    doomed->CreateIn(*form_, {150, 8, 100, 25}, font);
    test::SendClick(Button("First"));
    test::ProcessEvents();
    EXPECT_EQ(ran_, (std::vector<std::string>{"First", "First done"}));
}

}  // namespace
