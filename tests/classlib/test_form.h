#pragma once

// Forms of the class layer made from small definitions, for the window
// tests of every backend.
#include "application.h"
#include "button.h"
#include "exceptions.h"
#include "form.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace test {

constexpr TFontDefinition kFont{"MS Sans Serif", -11, false};

// A form of the class layer with the handlers a test gives it; it counts the
// windows made for it.
class TestForm : public TForm {
public:
    explicit TestForm(const TFormDefinition& definition, std::map<std::string, TNotifyEvent> handlers = {});

    static inline int windowsMade = 0;

protected:
    TNotifyEvent FindMethod(std::string_view name) override;
    // Every control's window goes inside the form's: none can come before it.
    TNativeWindow* CreateWindowHandle(TNativeWindow* parent, const TBounds& bounds) override;

private:
    std::map<std::string, TNotifyEvent> handlers_;
};

TFormDefinition FormOf(std::string_view className, std::span<const TControlDefinition> controls);

constexpr TControlDefinition ButtonAt(std::string_view name, int top, std::string_view onClick,
                                      std::string_view parent = {}, int tabOrder = 0) {
    return {.kind = TControlKind::Button, .name = name, .parent = parent, .left = 8, .top = top, .width = 120,
            .height = 25, .caption = name, .tabOrder = tabOrder, .font = &kFont, .onClick = onClick};
}

// The control of that name among the control's children and theirs.
TControl& Child(const TControl& parent, std::string_view name);

// The message of the Exception that `action` raises, or "no exception".
std::string MessageOf(const std::function<void()>& action);

// The messages of every error parked so far, oldest first.
std::vector<std::string> ParkedMessages();

// Every test leaves no error parked behind.
class Windows : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(ParkedMessages(), std::vector<std::string>{}); }
};

}  // namespace test
