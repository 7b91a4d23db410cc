// The main window, worked from outside with real keyboard and mouse input.
#include "main_window.h"

#include "assets.h"
#include "document_catalogue.h"
#include "exported_documents.h"
#include "input.h"
#include "shell_probe_log.h"
#include "test_files.h"
#include "text.h"

#include <gtest/gtest.h>
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using test::CommittedDocument;
using test::ExportPathOf;
using test::kExportFolder;
using test::MainWindow;

// The outer rectangle's corner and the client size are in pixels at 96 pixels per inch; the
// high-density test expects the same corner with a scaled client.
TEST_F(MainWindow, HasItsDesignedPlaceSizeAndFixedFrame) {
    EXPECT_EQ(test::TextOf(window_), L"Tervalen");
    RECT outer;
    GetWindowRect(window_, &outer);
    EXPECT_EQ(outer.left, 504);
    EXPECT_EQ(outer.top, 127);
    RECT client;
    GetClientRect(window_, &client);
    EXPECT_EQ(client.right, 700);
    EXPECT_EQ(client.bottom, 261);

    // The style allows a system menu and minimising but neither maximising nor resizing by the
    // frame; the hit test just below asks for the right edge and expects a plain border, not a
    // sizing edge.
    const LONG style = GetWindowLongW(window_, GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);

    // Neither the frame nor a double click on the title bar changes the size.
    EXPECT_EQ(SendMessageW(window_, WM_NCHITTEST, 0, MAKELPARAM(outer.right - 1, (outer.top + outer.bottom) / 2)),
              HTBORDER);
    // 60 by 10 pixels in from the outer corner lands on the title bar, where a double click would
    // maximise a window with a maximise box.
    test::DoubleClickAt({outer.left + 60, outer.top + 10});
    // The wait is expected to fail, so it always runs the full second; a maximise in that time
    // fails the test.
    EXPECT_FALSE(test::WaitUntil([&] { return IsZoomed(window_) != FALSE; }, 1000))
        << "maximised within 1 s of the double click";
    RECT after;
    GetWindowRect(window_, &after);
    // The rectangle after the double click must equal the one read before it.
    EXPECT_TRUE(EqualRect(&outer, &after));
}

TEST_F(MainWindow, ControlsSitWhereDefinedWithTheCataloguesCaptions) {
    HWND tabs = Tabs();
    ASSERT_TRUE(tabs);
    EXPECT_EQ(GetParent(tabs), window_);
    const RECT tabsPlace = test::PlaceOf(tabs);
    EXPECT_EQ(tabsPlace.left, 8);
    EXPECT_EQ(tabsPlace.top, 8);
    EXPECT_EQ(tabsPlace.right - tabsPlace.left, 681);
    EXPECT_EQ(tabsPlace.bottom - tabsPlace.top, 241);
    // The page control holds a single tab, the Документы page found next.
    EXPECT_EQ(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), 1);

    HWND page = Find(L"TTabSheet");
    ASSERT_TRUE(page);
    EXPECT_EQ(test::TextOf(page), L"Документы");
    EXPECT_EQ(GetParent(page), tabs);
    RECT pageClient;
    GetClientRect(page, &pageClient);
    // At least, not equal: the page must reach as far as the picture's right and bottom edges, 665
    // and 201, checked below.
    EXPECT_GE(pageClient.right, 665);
    EXPECT_GE(pageClient.bottom, 201);

    HWND image = Find(L"TImage");
    ASSERT_TRUE(image);
    EXPECT_EQ(GetParent(image), page);
    const RECT imagePlace = test::PlaceOf(image);
    EXPECT_EQ(imagePlace.left, 528);
    EXPECT_EQ(imagePlace.top, 8);
    EXPECT_EQ(imagePlace.right, 665);
    EXPECT_EQ(imagePlace.bottom, 201);

    struct Place {
        const char* control;
        int left, top, width;
    };
    // Two columns of 25-pixel buttons: the left one at x 8, 273 wide, rows 40 apart from 16 to
    // 176; the right one at x 304, 201 wide.
    for (const Place place : {Place{"Button1", 8, 16, 273}, Place{"Button5", 8, 56, 273}, Place{"Button6", 8, 96, 273},
                              Place{"Button71", 8, 136, 273}, Place{"Button38", 8, 176, 273},
                              Place{"Button2", 304, 16, 201}, Place{"Button3", 304, 56, 201}}) {
        SCOPED_TRACE(place.control);
        HWND button = ButtonOf(CatalogueRow(place.control));
        ASSERT_TRUE(button) << "no button captioned as the catalogue says";
        EXPECT_EQ(GetParent(button), page);
        const RECT rect = test::PlaceOf(button);
        EXPECT_EQ(rect.left, place.left);
        EXPECT_EQ(rect.top, place.top);
        EXPECT_EQ(rect.right - rect.left, place.width);
        EXPECT_EQ(rect.bottom - rect.top, 25);
        EXPECT_TRUE(GetWindowLongW(button, GWL_STYLE) & WS_TABSTOP);
        // No button carries the default push-button style.
        EXPECT_FALSE(GetWindowLongW(button, GWL_STYLE) & BS_DEFPUSHBUTTON);
    }
}

// The order is the tab, then the buttons in catalogue order.
TEST_F(MainWindow, TabAndShiftTabRunThroughTheTabOrderAndWrap) {
    EXPECT_EQ(Focus(), Tabs()) << "the focus starts on the page's tab";
    std::vector<HWND> order{Tabs()};
    for (const TDocumentEntry& entry : DocumentCatalogue) order.push_back(ButtonOf(entry));
    // With n buttons the order holds n+1 windows, so press n+1 gives index 0: the focus wraps back
    // to the tab.
    for (std::size_t step = 1; step <= order.size(); ++step) {
        test::PressKey(VK_TAB);
        ASSERT_TRUE(FocusComesTo(order[step % order.size()])) << "after " << step << " Tab presses";
    }
    // Shift+Tab from the tab wraps backwards to Button3, the last window in the order.
    test::PressKey(VK_TAB, true);
    EXPECT_TRUE(FocusComesTo(ButtonOf(CatalogueRow("Button3"))));
}

// The arrows move among the buttons only: Down from the left column's last button goes to the
// right column's first, Down from Button3 wraps to Button1 past the tab, and Right or Left on
// Button6 step to its neighbours.
TEST_F(MainWindow, ArrowKeysCycleAmongTheButtons) {
    struct Step {
        const char* from;
        WORD key;
        const char* to;
    };
    for (const Step step : {Step{"Button38", VK_DOWN, "Button2"}, Step{"Button3", VK_DOWN, "Button1"},
                            Step{"Button1", VK_UP, "Button3"}, Step{"Button6", VK_RIGHT, "Button71"},
                            Step{"Button6", VK_LEFT, "Button5"}}) {
        SCOPED_TRACE(std::string(step.from) + " -> " + step.to);
        // FocusButton presses Tab until the button has the focus, at most the catalogue's size
        // plus one times.
        FocusButton(CatalogueRow(step.from));
        test::PressKey(step.key);
        EXPECT_TRUE(FocusComesTo(ButtonOf(CatalogueRow(step.to))));
    }
}

// Had Enter or Escape on the tab exported anything, its request would come before Button1's, and
// its file would sit beside Button1's in the folder.
TEST_F(MainWindow, EnterAndEscapeOnTheTabDoNothing) {
    ASSERT_EQ(Focus(), Tabs());
    test::PressKey(VK_RETURN);
    test::PressKey(VK_ESCAPE);
    EXPECT_EQ(Focus(), Tabs());
    // Space on the first button afterwards: the keys are taken in turn, so
    // its request is the first.
    test::PressKey(VK_TAB);
    test::PressKey(VK_SPACE);
    const TDocumentEntry& first = CatalogueRow("Button1");
    const auto requests = test::ShellRequests(1, 10000);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].commandLine.find(ExportPathOf(first)), std::wstring::npos)
        << TextFromWide(requests[0].commandLine);
    EXPECT_EQ(test::List(kExportFolder), std::vector<std::wstring>{WideFromText(first.FileName)});
    EXPECT_FALSE(program_->FindWindowOf(L"#32770"));
}

// The counts asked of the shell log rise from 1 to 4 because the log keeps every request made so
// far in the test.
TEST_F(MainWindow, EnterAndSpaceOnAButtonExportAndOpenItsDocumentEveryTime) {
    const TDocumentEntry& costs = CatalogueRow("Button6");
    FocusButton(costs);
    test::PressKey(VK_RETURN);
    ASSERT_EQ(test::ShellRequests(1, 10000).size(), 1u);
    EXPECT_EQ(test::ReadFile(ExportPathOf(costs)), CommittedDocument(costs));

    // Each press is one click: the unchanged document is opened again.
    test::PressKey(VK_RETURN);
    EXPECT_EQ(test::ShellRequests(2, 10000).size(), 2u);
    EXPECT_EQ(test::ReadFile(ExportPathOf(costs)), CommittedDocument(costs));

    const TDocumentEntry& glossary = CatalogueRow("Button5");
    // Up from Button6 reaches Button5, as in the arrow-key test.
    test::PressKey(VK_UP);
    ASSERT_TRUE(FocusComesTo(ButtonOf(glossary)));
    test::PressKey(VK_SPACE);
    EXPECT_EQ(test::ShellRequests(3, 10000).size(), 3u);
    EXPECT_EQ(test::ReadFile(ExportPathOf(glossary)), CommittedDocument(glossary));
    // Space leaves the focus on the pressed button.
    EXPECT_EQ(Focus(), ButtonOf(glossary));
    test::PressKey(VK_SPACE);
    EXPECT_EQ(test::ShellRequests(4, 10000).size(), 4u);
}

// One case per catalogue row, each named by the row's control name.
class EveryButton : public MainWindow, public ::testing::WithParamInterface<TDocumentEntry> {};

TEST_P(EveryButton, ByMouseWritesItsDocumentAndHandsItToTheShell) {
    const TDocumentEntry& entry = GetParam();
    HWND button = ButtonOf(entry);
    ASSERT_TRUE(button);
    ASSERT_TRUE(test::ClickCentreOf(button));

    const auto requests = test::ShellRequests(1, 10000);
    ASSERT_EQ(requests.size(), 1u);
    // Each request from a click asks the shell to show with SW_RESTORE.
    EXPECT_EQ(requests[0].showCommand, SW_RESTORE);
    EXPECT_NE(requests[0].commandLine.find(ExportPathOf(entry)), std::wstring::npos)
        << TextFromWide(requests[0].commandLine);
    const std::string expected = CommittedDocument(entry);
    const auto written = test::ReadFile(ExportPathOf(entry));
    ASSERT_TRUE(written);
    // The sizes are compared first, then the bytes through EXPECT_TRUE, which prints no document
    // contents on a mismatch.
    EXPECT_EQ(written->size(), expected.size());
    EXPECT_TRUE(*written == expected);
    // The folder holds only this button's document.
    EXPECT_EQ(test::List(kExportFolder), std::vector<std::wstring>{WideFromText(entry.FileName)});
    EXPECT_EQ(Focus(), button) << "the focus stays on the clicked button";
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryButton, ::testing::ValuesIn(DocumentCatalogue),
                         [](const auto& info) { return std::string(info.param.ControlName); });

TEST_F(MainWindow, AnErrorIsReportedAndTheWindowGoesOnWorking) {
    const TDocumentEntry& rent = CatalogueRow("Button38");
    const std::wstring path = ExportPathOf(rent);
    // A folder at the document's path makes the program's file creation fail.
    ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr)) << "a folder in the document's place";

    HWND button = ButtonOf(rent);
    ASSERT_TRUE(test::ClickCentreOf(button));
    HWND box = Box();
    ASSERT_TRUE(box);
    EXPECT_EQ(test::TextOf(box), L"Tervalen");
    EXPECT_EQ(test::MessageBoxText(box), L"Cannot create file c:\\Tervalen\\Таблица по Аренде.xls.");
    // The message box disables the window while it is up.
    EXPECT_FALSE(IsWindowEnabled(window_)) << "the window takes no input while the box is up";
    EXPECT_TRUE(test::IsFolder(path));

    test::PressOk(box);
    ASSERT_TRUE(test::WaitUntil([&] { return !IsWindow(box); }));
    EXPECT_TRUE(test::WaitUntil([&] { return IsWindowEnabled(window_) && Focus() == button; }))
        << "the focus returns to the button";

    // The failed click must have opened nothing: Button1's request has to be the first in the log.
    ExpectNothingOpenedBefore(CatalogueRow("Button1"));

    RemoveDirectoryW(path.c_str());
    // With the folder gone, a click off the button's centre exports the document; the log then
    // holds two requests, Button1's and this one.
    ASSERT_TRUE(test::ClickOffCentreOf(button));
    EXPECT_EQ(test::ShellRequests(2, 10000).size(), 2u);
    EXPECT_EQ(test::ReadFile(path), CommittedDocument(rent));
}

// A double click is one click: one export, one document opened.
TEST_F(MainWindow, ADoubleClickOnAButtonExportsOnce) {
    const TDocumentEntry& costs = CatalogueRow("Button6");
    RECT rect;
    GetWindowRect(ButtonOf(costs), &rect);
    // Both clicks land on the centre of the button's screen rectangle.
    test::DoubleClickAt({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    ASSERT_EQ(test::ShellRequests(1, 10000).size(), 1u);
    // A later click's request: a second one of the double click would come
    // before it.
    const TDocumentEntry& later = CatalogueRow("Button1");
    ASSERT_TRUE(test::ClickCentreOf(ButtonOf(later)));
    const auto requests = test::ShellRequests(2, 10000);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests[1].commandLine.find(ExportPathOf(later)), std::wstring::npos)
        << TextFromWide(requests[1].commandLine);
    EXPECT_FALSE(program_->FindWindowOf(L"#32770"));
    // Both lists are sorted because the test assumes no order from the folder listing.
    std::vector<std::wstring> written{WideFromText(costs.FileName), WideFromText(later.FileName)};
    std::sort(written.begin(), written.end());
    std::vector<std::wstring> listed = test::List(kExportFolder);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, written);
}

// Errors from messages that reach the program while its loop waits, or while
// an error box is up (here clicks sent by another program for documents whose
// names the reader's folders hold), are each reported at once, in turn.
TEST_F(MainWindow, ErrorsRaisedWhileTheLoopWaitsAreEachReportedAtOnce) {
    // A folder at each of these three documents' paths makes each of their exports fail.
    for (const char* control : {"Button38", "Button1", "Button2"}) {
        CreateDirectoryW(ExportPathOf(CatalogueRow(control)).c_str(), nullptr);
    }
    HWND page = Find(L"TTabSheet");
    // The click is the notification a button sends its parent, sent straight to the page with the
    // button's handle, so it needs no mouse and still reaches the program while an error box is
    // up.
    auto click = [&](const char* control) {
        SendMessageW(page, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(ButtonOf(CatalogueRow(control))));
    };
    auto report = [](const char* control) {
        return L"Cannot create file " + ExportPathOf(CatalogueRow(control)) + L".";
    };

    click("Button38");
    HWND first = Box();
    ASSERT_TRUE(first) << "no report while the loop had nothing else to do";
    EXPECT_EQ(test::MessageBoxText(first), report("Button38"));

    // These two clicks arrive while the first box is up; after OK they must be reported one box at
    // a time, Button1's before Button2's.
    click("Button1");
    click("Button2");
    test::PressOk(first);
    ASSERT_TRUE(test::WaitUntil([&] { return !IsWindow(first); }));
    for (const char* control : {"Button1", "Button2"}) {
        SCOPED_TRACE(control);
        HWND next = Box();
        ASSERT_TRUE(next);
        EXPECT_EQ(test::MessageBoxText(next), report(control));
        test::PressOk(next);
        ASSERT_TRUE(test::WaitUntil([&] { return !IsWindow(next); }));
    }
    // A later click that works: its request comes after any report due.
    click("Button5");
    EXPECT_EQ(test::ShellRequests(1, 10000).size(), 1u);
    EXPECT_FALSE(program_->FindWindowOf(L"#32770")) << "one more report";
    EXPECT_TRUE(IsWindowEnabled(window_));
    // Removing the folder clears the three folders planted above.
    test::Remove(kExportFolder);
}

TEST_F(MainWindow, MinimisingAndRestoringKeepsTheFocus) {
    const TDocumentEntry& structure = CatalogueRow("Button71");
    FocusButton(structure);
    // Minimising and restoring go through system commands, then the window is brought to the front
    // again before the focus is checked.
    SendMessageW(window_, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(test::WaitUntil([&] { return IsIconic(window_) != FALSE; }));
    SendMessageW(window_, WM_SYSCOMMAND, SC_RESTORE, 0);
    ASSERT_TRUE(test::WaitUntil([&] { return !IsIconic(window_); }));
    test::BringToFront(window_);
    EXPECT_TRUE(test::WaitUntil([&] { return Focus() == ButtonOf(structure); }));
    RECT outer;
    GetWindowRect(window_, &outer);
    // Restoring puts the window back at its designed corner.
    EXPECT_EQ(outer.left, 504);
    EXPECT_EQ(outer.top, 127);
}

// Clicks every button in one run of the program and leaves copies of what it
// wrote in a folder of their own for the office check that runs after it (see
// tests/CMakeLists.txt): other tests may empty the export folder meanwhile.
TEST_F(MainWindow, OfficeHandOffEveryButtonLeavesItsDocumentInTheFolder) {
    // The hand-off folder is made anew for each run, so only this run's copies are in it.
    const std::wstring handOff = L"c:\\office-check";
    test::Remove(handOff);
    ASSERT_TRUE(CreateDirectoryW(handOff.c_str(), nullptr));
    std::size_t clicked = 0;
    for (const TDocumentEntry& entry : DocumentCatalogue) {
        ASSERT_TRUE(test::ClickCentreOf(ButtonOf(entry)));
        // The running count of clicks is the total the shell log must reach after each one.
        ASSERT_EQ(test::ShellRequests(++clicked, 10000).size(), clicked);
        EXPECT_EQ(test::ReadFile(ExportPathOf(entry)), CommittedDocument(entry));
        const std::wstring copy = handOff + L"\\" + WideFromText(entry.FileName);
        // FALSE lets the copy replace a file of the same name.
        EXPECT_TRUE(CopyFileW(ExportPathOf(entry).c_str(), copy.c_str(), FALSE));
    }
    // One file per catalogue row: no two buttons write the same file name.
    EXPECT_EQ(test::List(kExportFolder).size(), DocumentCatalogue.size());
}

}  // namespace
