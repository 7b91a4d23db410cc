// The class layer's windows under faults, in this process: a form built from
// a definition, controls that fail while their windows are made or die before
// them, clicks that arrive while a click's handler still runs, a cover that
// cannot be decoded.
#include "application.h"
#include "button.h"
#include "exceptions.h"
#include "font.h"
#include "form.h"
#include "input.h"
#include "parked_exception.h"
#include "screenshot.h"
#include "win32_window.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr TFontDefinition kFont{"MS Sans Serif", -11, false};

// A form of the class layer with the handlers a test gives it.
class TestForm : public TForm {
public:
    explicit TestForm(const TFormDefinition& definition, std::map<std::string, TNotifyEvent> handlers = {})
        : TForm(Application), handlers_(std::move(handlers)) {
        Load(definition);
    }
    HWND Window() const { return static_cast<HWND>(Handle().handle); }

protected:
    TNotifyEvent FindMethod(std::string_view name) override {
        const auto found = handlers_.find(std::string(name));
        return found != handlers_.end() ? found->second : TForm::FindMethod(name);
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

// Handles whatever is queued for this thread, as a modal wait does.
void PumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

int windowsMade = 0;
LRESULT CALLBACK CountCreations(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) ++windowsMade;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

class Windows : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(ParkedMessages(), std::vector<std::string>{}); }
};

TEST_F(Windows, AnUnknownHandlerFailsTheFormBeforeAnyWindowIsMade) {
    static constexpr TControlDefinition kControls[] = {ButtonAt("Known", 8, "KnownClick"),
                                                       ButtonAt("Unknown", 48, "NoSuchClick")};
    HHOOK hook = SetWindowsHookExW(WH_CBT, CountCreations, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(hook);
    windowsMade = 0;
    EXPECT_EQ(MessageOf([] { TestForm form(FormOf("TestUnknownHandler", kControls), {{"KnownClick", [](TObject*) {}}}); }),
              "Method NoSuchClick not found");
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(windowsMade, 0);
}

// A control whose window fails while it is being made.
class FailsWhileCreated : public TControl {
public:
    FailsWhileCreated() : TControl("Failing") {}

protected:
    void* CreateWindowHandle(void* parent, const TBounds& bounds) override {
        RegisterControlClass(L"TestFailsWhileCreated", false);
        return CreateWindowExW(0, L"TestFailsWhileCreated", L"", WS_CHILD | WS_VISIBLE, bounds.left, bounds.top,
                               bounds.width, bounds.height, static_cast<HWND>(parent), nullptr,
                               GetModuleHandleW(nullptr), this);
    }
    std::intptr_t WindowProcedure(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override {
        if (message == WM_CREATE) throw Exception("No room for the control");
        return TControl::WindowProcedure(message, wParam, lParam);
    }
};

TEST_F(Windows, AnErrorWhileAWindowIsCreatedStopsItsCreation) {
    TestForm form(FormOf("TestFailingChild", {}));
    const TFont font(kFont, -11);
    FailsWhileCreated control;
    EXPECT_EQ(MessageOf([&] { control.CreateIn(form, {8, 8, 50, 50}, font); }), "No room for the control");
    EXPECT_FALSE(FindWindowExW(form.Window(), nullptr, L"TestFailsWhileCreated", nullptr)) << "its window lives on";
    EXPECT_EQ(control.Handle().handle, nullptr);
    EXPECT_TRUE(control.Parent() == &form || control.Parent() == nullptr);
    EXPECT_TRUE(form.Children().empty());
}

TEST_F(Windows, AControlThatDiesLeavesNoLinkInItsWindow) {
    TestForm form(FormOf("TestDyingChild", {}));
    const TFont font(kFont, -11);
    int clicks = 0;
    HWND window = nullptr;
    {
        TButton button("Dying", "Dying");
        button.OnClick = [&](TObject*) { ++clicks; };
        button.CreateIn(form, {8, 8, 100, 25}, font);
        window = static_cast<HWND>(button.Handle().handle);
        ASSERT_EQ(ControlFromWindow(window), &button);
    }
    EXPECT_FALSE(IsWindow(window) && ControlFromWindow(window)) << "the window still leads to the dead control";
    // A click reported for that window reaches no one.
    SendMessageW(form.Window(), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(window));
    EXPECT_EQ(clicks, 0);
}

TEST_F(Windows, AClickWhileAClickHandlerRunsIsIgnored) {
    static constexpr TControlDefinition kControls[] = {ButtonAt("First", 8, "FirstClick"),
                                                       ButtonAt("Second", 48, "SecondClick")};
    int first = 0, second = 0;
    HWND firstButton = nullptr, secondButton = nullptr;
    TestForm form(FormOf("TestNestedClicks", kControls),
                  {{"FirstClick",
                    [&](TObject*) {
                        ++first;
                        // Clicks that come while the handler waits and pumps
                        // messages, as the shell's open request may.
                        PostMessageW(secondButton, BM_CLICK, 0, 0);
                        PostMessageW(firstButton, BM_CLICK, 0, 0);
                        PumpMessages();
                    }},
                   {"SecondClick", [&](TObject*) { ++second; }}});
    form.Show();
    firstButton = FindWindowExW(form.Window(), nullptr, L"Button", L"First");
    secondButton = FindWindowExW(form.Window(), nullptr, L"Button", L"Second");
    ASSERT_TRUE(firstButton && secondButton);

    SendMessageW(firstButton, BM_CLICK, 0, 0);
    PumpMessages();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);

    // Once the handler has returned, clicks work again.
    SendMessageW(secondButton, BM_CLICK, 0, 0);
    SendMessageW(firstButton, BM_CLICK, 0, 0);
    PumpMessages();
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
    SetForegroundWindow(form.Window());
    HWND image = FindWindowExW(form.Window(), nullptr, L"TImage", nullptr);
    ASSERT_TRUE(image);

    RedrawWindow(image, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(ParkedMessages(), std::vector<std::string>{"JPEG error: Quantization table 0x01 was not defined"});
    for (int paint = 0; paint < 3; ++paint) RedrawWindow(image, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(ParkedMessages(), std::vector<std::string>{}) << "reported again by a later paint";

    RECT place;
    GetWindowRect(image, &place);
    const COLORREF page = GetSysColor(COLOR_BTNFACE);
    std::string seen = "no screenshot";
    const bool pageShows = test::WaitUntil(
        [&] {
            // What a window painted reaches the screen only as its thread
            // reads its messages (Wine 10), as the program's loop does.
            PumpMessages();
            const auto shot = test::CaptureScreen(place, "broken-cover");
            if (!shot) return false;
            for (int y = 0; y < shot->height; ++y)
                for (int x = 0; x < shot->width; ++x)
                    if (shot->At(x, y) != page) {
                        seen = std::to_string(x) + "," + std::to_string(y) + " is " + std::to_string(shot->At(x, y));
                        return false;
                    }
            return true;
        },
        10000);
    EXPECT_TRUE(pageShows) << seen << ", not the page's " << page;
}

}  // namespace
