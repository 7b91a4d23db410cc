// What only Win32's push buttons need: the class layer's one procedure in
// front of the system's, which keeps a double click to one click.
#include "font.h"
#include "test_form.h"
#include "win32_window.h"

namespace {

using test::ButtonAt;
using test::Child;
using test::FormOf;
using test::TestForm;

class Win32Buttons : public test::Windows {
protected:
    static constexpr TControlDefinition kControls[] = {ButtonAt("Button", 8, "Click")};

    Win32Buttons()
        : form_(FormOf("TestWin32Buttons", kControls),
                std::map<std::string, TNotifyEvent>{{"Click", [this](TObject*) { ++clicks_; }}}),
          button_(HwndOf(Child(form_, "Button").Handle().handle)) {}

    TestForm form_;
    HWND button_;
    int clicks_ = 0;
};

// The procedure ours passes every message on to is the system's own, as a
// push button that is not ours has it: no second procedure sits between.
TEST_F(Win32Buttons, HaveOneProcedureOfOursInFrontOfTheSystems) {
    HWND plain = CreateWindowExW(0, L"BUTTON", L"Plain", WS_CHILD, 0, 0, 10, 10, HwndOf(form_.Handle().handle),
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(plain);
    const LONG_PTR system = GetWindowLongPtrW(plain, GWLP_WNDPROC);
    DestroyWindow(plain);
    EXPECT_NE(GetWindowLongPtrW(button_, GWLP_WNDPROC), system) << "no procedure of ours in front";
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(GetPropW(button_, L"TervalenSystemProcedure")), system);
}

TEST_F(Win32Buttons, ClickOnceForADoubleClick) {
    for (const UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}) {
        SendMessageW(button_, message, MK_LBUTTON * (message != WM_LBUTTONUP), MAKELPARAM(5, 5));
    }
    EXPECT_EQ(clicks_, 1);
}

}  // namespace
