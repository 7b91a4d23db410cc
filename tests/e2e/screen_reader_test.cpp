// What a screen reader (NVDA, JAWS, Narrator's MSAA side) learns of the main
// window: each control asked from this process through Microsoft Active
// Accessibility, as a screen reader asks, for its name and role.
#include "main_window.h"

#include "document_catalogue.h"
#include "program.h"

#include <gtest/gtest.h>
#include <oleacc.h>
#include <wrl/client.h>

#include <string>

namespace {

using Microsoft::WRL::ComPtr;
using test::MainWindow;
using test::Wide;

// The cover's text alternative; the other controls go by their captions.
const std::wstring kCoverName = L"Обложка книги «Экономика строительства»";

// The accessible object of `window`'s client area, from this process.
ComPtr<IAccessible> ClientObjectOf(HWND window) {
    ComPtr<IAccessible> object;
    // mingw-w64's import library gave no usable IID_IAccessible: the
    // compiler's own UUID of the interface is used.
    if (FAILED(AccessibleObjectFromWindow(window, OBJID_CLIENT, __uuidof(IAccessible),
                                          reinterpret_cast<void**>(object.GetAddressOf())))) {
        return nullptr;
    }
    return object;
}

VARIANT Self() {
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

std::wstring NameOf(IAccessible* object) {
    BSTR name = nullptr;
    if (FAILED(object->get_accName(Self(), &name)) || !name) return L"(no name)";
    std::wstring text(name, SysStringLen(name));
    SysFreeString(name);
    return text;
}

long RoleOf(IAccessible* object) {
    VARIANT role{};
    if (FAILED(object->get_accRole(Self(), &role)) || role.vt != VT_I4) return -1;
    return role.lVal;
}

class ScreenReader : public MainWindow {
protected:
    void SetUp() override {
        MainWindow::SetUp();
        comInitialized_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        ASSERT_TRUE(comInitialized_);
    }
    void TearDown() override {
        if (comInitialized_) CoUninitialize();
        MainWindow::TearDown();
    }

    // Name and role as one value, so that a failure shows both.
    ::testing::AssertionResult Hears(HWND window, const std::wstring& name, long role) const {
        if (!window) return ::testing::AssertionFailure() << "no such window";
        const ComPtr<IAccessible> object = ClientObjectOf(window);
        if (!object) return ::testing::AssertionFailure() << "no accessible object";
        const std::wstring heardName = NameOf(object.Get());
        const long heardRole = RoleOf(object.Get());
        if (heardName == name && heardRole == role) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "heard \"" << test::Narrow(heardName) << "\", role " << heardRole
                                             << "; expected \"" << test::Narrow(name) << "\", role " << role;
    }

private:
    bool comInitialized_ = false;
};

// Buttons are asserted as push buttons on Wine too, whose own oleacc calls
// every window a client area: the program answers for its controls itself.
TEST_F(ScreenReader, HearsEachControlByItsNameAndRole) {
    EXPECT_TRUE(Hears(window_, L"Tervalen", ROLE_SYSTEM_CLIENT)) << "the window";
    EXPECT_TRUE(Hears(Find(L"TTabSheet"), L"Документы", ROLE_SYSTEM_PROPERTYPAGE)) << "the page";
    EXPECT_TRUE(Hears(Find(L"TImage"), kCoverName, ROLE_SYSTEM_GRAPHIC)) << "the cover";
    for (const TDocumentEntry& entry : DocumentCatalogue) {
        EXPECT_TRUE(Hears(ButtonOf(entry), Wide(entry.Caption), ROLE_SYSTEM_PUSHBUTTON)) << entry.ControlName;
    }
    const ComPtr<IAccessible> tabs = ClientObjectOf(Tabs());
    ASSERT_TRUE(tabs);
    EXPECT_EQ(RoleOf(tabs.Get()), ROLE_SYSTEM_PAGETABLIST) << "the page control";
}

// Behind the name and role is the system's own object: it knows the
// control's window, its place on the screen and its children, which is how
// a screen reader follows the focus and moves through the window.
TEST_F(ScreenReader, FindsTheCoversWindowPlaceAndThePagesChildren) {
    HWND cover = Find(L"TImage");
    const ComPtr<IAccessible> object = ClientObjectOf(cover);
    ASSERT_TRUE(object);
    HWND found = nullptr;
    EXPECT_TRUE(SUCCEEDED(WindowFromAccessibleObject(object.Get(), &found)));
    EXPECT_EQ(found, cover);

    long left = 0, top = 0, width = 0, height = 0;
    ASSERT_TRUE(SUCCEEDED(object->accLocation(&left, &top, &width, &height, Self())));
    RECT place;
    GetWindowRect(cover, &place);
    EXPECT_EQ(left, place.left);
    EXPECT_EQ(top, place.top);
    EXPECT_EQ(width, place.right - place.left);
    EXPECT_EQ(height, place.bottom - place.top);

    const ComPtr<IAccessible> page = ClientObjectOf(Find(L"TTabSheet"));
    ASSERT_TRUE(page);
    long children = 0;
    ASSERT_TRUE(SUCCEEDED(page->get_accChildCount(&children)));
    EXPECT_EQ(children, static_cast<long>(DocumentCatalogue.size()) + 1) << "the cover and one button per document";
}

}  // namespace
