// What a screen reader (NVDA, JAWS, Narrator's MSAA side) learns of the main
// window: each control asked from this process through Microsoft Active
// Accessibility, as a screen reader asks, for its name, role and
// description; and, press by press, the focus events the system sends as the
// reader moves through the window and meets an error box, each with what a
// screen reader then reads of the object it names.
#include "main_window.h"

#include "document_catalogue.h"
#include "program.h"
#include "spoken_names.h"
#include "text.h"

#include <gtest/gtest.h>
#include <oleacc.h>
#include <wrl/client.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Microsoft::WRL::ComPtr;
using test::MainWindow;

// The cover's text alternative, which is also what the page control, where
// the focus first lands, says after its name: which book this is.
const std::wstring kCoverName = L"Обложка книги «Экономика строительства»";
const std::wstring kPageName = L"Документы";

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

// One of an object's texts (get_accName, get_accDescription); "(none)" when it has none.
std::wstring TextOf(IAccessible* object, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*),
                    VARIANT child) {
    BSTR text = nullptr;
    if (FAILED((object->*get)(child, &text)) || !text) return L"(none)";
    std::wstring answer(text, SysStringLen(text));
    SysFreeString(text);
    return answer;
}

std::wstring NameOf(IAccessible* object, VARIANT child = Self()) {
    return TextOf(object, &IAccessible::get_accName, child);
}

std::wstring DescriptionOf(IAccessible* object, VARIANT child = Self()) {
    return TextOf(object, &IAccessible::get_accDescription, child);
}

long RoleOf(IAccessible* object, VARIANT child = Self()) {
    VARIANT role{};
    if (FAILED(object->get_accRole(child, &role)) || role.vt != VT_I4) return -1;
    return role.lVal;
}

// What a screen reader says of an object the focus comes to: its name, role
// and description (and the window the system named in the event).
struct Heard {
    std::wstring name;
    long role = -1;
    std::wstring description = L"(none)";
    HWND window = nullptr;

    bool operator==(const Heard& other) const {
        return name == other.name && role == other.role && description == other.description;
    }
};

void PrintTo(const Heard& heard, std::ostream* out) {
    *out << "\"" << TextFromWide(heard.name) << "\", role " << heard.role << ", described as \""
         << TextFromWide(heard.description) << "\"";
}

// The focus events the system sends for one program's windows, taken as a
// screen reader takes them: through a WinEvent hook outside the program
// (delivered through this thread's messages), each object read from the
// event at once. One at a time.
class FocusEvents {
public:
    explicit FocusEvents(DWORD processId) {
        current_ = this;
        hook_ = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, &FocusEvents::Take, processId, 0,
                                WINEVENT_OUTOFCONTEXT);
    }
    ~FocusEvents() {
        if (hook_) UnhookWinEvent(hook_);
        current_ = nullptr;
    }
    FocusEvents(const FocusEvents&) = delete;
    FocusEvents& operator=(const FocusEvents&) = delete;

    bool Hooked() const { return hook_ != nullptr; }

    // The next object the focus came to, waiting for it up to 10 s.
    std::optional<Heard> Next() {
        test::WaitUntil([&] {
            Pump();
            return !heard_.empty();
        }, 10000);
        if (heard_.empty()) return std::nullopt;
        Heard next = heard_.front();
        heard_.pop_front();
        return next;
    }

private:
    static void Pump() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }

    static void CALLBACK Take(HWINEVENTHOOK, DWORD, HWND window, LONG objectId, LONG childId, DWORD, DWORD) {
        // Wine 10 gives a box's own window the focus as the box closes; asked
        // for it afterwards, a screen reader finds nothing there to say.
        if (!current_ || !IsWindow(window)) return;
        Heard heard{L"(no object)", -1, L"(none)", window};
        ComPtr<IAccessible> object;
        VARIANT child{};
        if (SUCCEEDED(AccessibleObjectFromEvent(window, objectId, childId, object.GetAddressOf(), &child)) &&
            object) {
            heard = {NameOf(object.Get(), child), RoleOf(object.Get(), child), DescriptionOf(object.Get(), child),
                     window};
        }
        current_->heard_.push_back(heard);
    }

    static inline FocusEvents* current_ = nullptr;
    HWINEVENTHOOK hook_ = nullptr;
    std::deque<Heard> heard_;
};

// The names of an object's children, as a screen reader reads a dialog's
// text. A child that is a window is read by its client area, as screen
// readers present windows (Wine's objects for the windows themselves have
// no names).
std::vector<std::wstring> NamesOfChildren(IAccessible* object) {
    long count = 0;
    if (FAILED(object->get_accChildCount(&count)) || count <= 0) return {};
    std::vector<VARIANT> children(static_cast<std::size_t>(count));
    long got = 0;
    if (FAILED(AccessibleChildren(object, 0, count, children.data(), &got))) return {};
    std::vector<std::wstring> names;
    for (long i = 0; i < got; ++i) {
        VARIANT& child = children[static_cast<std::size_t>(i)];
        ComPtr<IAccessible> part;
        HWND window = nullptr;
        if (child.vt == VT_DISPATCH && child.pdispVal &&
            SUCCEEDED(child.pdispVal->QueryInterface(__uuidof(IAccessible),
                                                    reinterpret_cast<void**>(part.GetAddressOf())))) {
            if (SUCCEEDED(WindowFromAccessibleObject(part.Get(), &window)) && window) part = ClientObjectOf(window);
            names.push_back(part ? NameOf(part.Get()) : L"(no object)");
        } else if (child.vt == VT_I4) {
            names.push_back(NameOf(object, child));
        }
        VariantClear(&child);
    }
    return names;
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
        const Heard heard{NameOf(object.Get()), RoleOf(object.Get())};
        if (heard == Heard{name, role}) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "heard " << ::testing::PrintToString(heard) << "; expected "
                                             << ::testing::PrintToString(Heard{name, role});
    }

private:
    bool comInitialized_ = false;
};

Heard ButtonHeard(const char* controlName) {
    return {WideFromText(SpokenName(controlName)), ROLE_SYSTEM_PUSHBUTTON};
}

// The page control: named by its page, and saying which book this is.
const Heard kPageControlHeard{kPageName, ROLE_SYSTEM_PAGETABLIST, kCoverName};

// Buttons are asserted as push buttons on Wine too, whose own oleacc calls
// every window a client area: the program answers for its controls itself.
// Each button is heard by its spoken name: its caption in words a listener
// understands.
TEST_F(ScreenReader, HearsEachControlByItsNameAndRole) {
    EXPECT_TRUE(Hears(window_, L"Tervalen", ROLE_SYSTEM_CLIENT)) << "the window";
    EXPECT_TRUE(Hears(Find(L"TTabSheet"), kPageName, ROLE_SYSTEM_PROPERTYPAGE)) << "the page";
    EXPECT_TRUE(Hears(Find(L"TImage"), kCoverName, ROLE_SYSTEM_GRAPHIC)) << "the cover";
    for (const TDocumentEntry& entry : DocumentCatalogue) {
        EXPECT_TRUE(Hears(ButtonOf(entry), WideFromText(SpokenName(entry.ControlName)), ROLE_SYSTEM_PUSHBUTTON))
            << entry.ControlName;
    }
    // Where the focus first lands: named, as a tab bar is on Linux, not an
    // empty list of tabs.
    EXPECT_TRUE(Hears(Tabs(), kPageName, ROLE_SYSTEM_PAGETABLIST)) << "the page control";
}

// The page control, where the focus lands as the reader comes into the
// window, says which book this is after its name, and so does its tab, which
// Windows names in the focus event; nothing else is described, so that the
// cover is not heard with every control.
TEST_F(ScreenReader, ThePageControlSaysWhichBookItIs) {
    const ComPtr<IAccessible> tabs = ClientObjectOf(Tabs());
    ASSERT_TRUE(tabs);
    EXPECT_EQ(DescriptionOf(tabs.Get()), kCoverName);
    VARIANT firstTab{};
    firstTab.vt = VT_I4;
    firstTab.lVal = 1;
    EXPECT_EQ(DescriptionOf(tabs.Get(), firstTab), kCoverName);
    for (HWND control : test::DescendantsOf(window_)) {
        if (control == Tabs()) continue;
        const ComPtr<IAccessible> object = ClientObjectOf(control);
        ASSERT_TRUE(object);
        const std::wstring description = DescriptionOf(object.Get());
        EXPECT_TRUE(description == L"(none)" || description.empty())
            << TextFromWide(test::ClassOf(control)) << " is described: " << TextFromWide(description);
    }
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

// One key press and what the focus event after it says.
struct Press {
    const char* key;
    WORD virtualKey;
    bool shift;
    bool control;
    Heard heard;
};

// Tab from the page control through the seven buttons and round to it
// again, Shift+Tab back, and Ctrl+Tab, which has no other page to go to:
// its press is heard as nothing, and the next press moves on from where the
// focus stayed.
TEST_F(ScreenReader, EachPressOfTabShiftTabAndCtrlTabIsHeardAsTheControlItComesTo) {
    FocusEvents focus(program_->Id());
    ASSERT_TRUE(focus.Hooked());
    ASSERT_EQ(Focus(), Tabs()) << "the focus starts on the page control";
    std::vector<Press> presses;
    for (const TDocumentEntry& entry : DocumentCatalogue) {
        presses.push_back({"Tab", VK_TAB, false, false, ButtonHeard(entry.ControlName.data())});
    }
    presses.push_back({"Tab", VK_TAB, false, false, kPageControlHeard});
    presses.push_back({"Shift+Tab", VK_TAB, true, false, ButtonHeard("Button3")});
    presses.push_back({"Shift+Tab", VK_TAB, true, false, ButtonHeard("Button2")});
    presses.push_back({"Ctrl+Tab, then Shift+Tab", VK_TAB, false, true, ButtonHeard("Button38")});
    for (std::size_t i = 0; i < presses.size(); ++i) {
        const Press& press = presses[i];
        SCOPED_TRACE(::testing::Message() << "press " << i + 1 << ": " << press.key);
        test::PressKey(press.virtualKey, press.shift, press.control);
        if (press.control) test::PressKey(VK_TAB, true);
        const std::optional<Heard> heard = focus.Next();
        ASSERT_TRUE(heard) << "no focus event";
        EXPECT_EQ(*heard, press.heard);
    }
}

// An error box is heard as it appears: the focus comes to its button, and a
// screen reader reads the box it is in, its title and whole text. Dismissed,
// the focus comes back to the button that was pressed, heard by its name.
TEST_F(ScreenReader, AnErrorBoxIsHeardWholeAndTheFocusComesBackToTheButton) {
    const TDocumentEntry& glossary = CatalogueRow("Button5");
    const std::wstring path = test::ExportPathOf(glossary);
    ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr)) << "a folder in the document's place";
    FocusButton(glossary);
    FocusEvents focus(program_->Id());
    ASSERT_TRUE(focus.Hooked());

    test::PressKey(VK_SPACE);
    const std::optional<Heard> onBox = focus.Next();
    ASSERT_TRUE(onBox) << "no focus event as the box appeared";
    HWND box = GetAncestor(onBox->window, GA_ROOT);
    ASSERT_EQ(test::ClassOf(box), L"#32770") << "the focus went to " << TextFromWide(onBox->name);
    const ComPtr<IAccessible> boxObject = ClientObjectOf(box);
    ASSERT_TRUE(boxObject);
    EXPECT_EQ(NameOf(boxObject.Get()), L"Tervalen") << "the box's title";
    const std::vector<std::wstring> texts = NamesOfChildren(boxObject.Get());
    const std::wstring report = L"Cannot create file " + path + L".";
    std::string held;
    for (const std::wstring& text : texts) held += " \"" + TextFromWide(text) + "\"";
    EXPECT_NE(std::find(texts.begin(), texts.end(), report), texts.end())
        << "the box's whole text, " << TextFromWide(report) << ", among what it holds:" << held;

    test::PressKey(VK_RETURN);
    const std::optional<Heard> after = focus.Next();
    ASSERT_TRUE(after) << "no focus event as the box went";
    EXPECT_EQ(*after, ButtonHeard("Button5"));
    EXPECT_EQ(Focus(), ButtonOf(glossary));
}

}  // namespace
