// The program itself on the backend with no window system: its main window
// from the definition, the catalogue, the export into a home of the test's
// own and its boxes, driven by the test as a reader would, at native speed.
// What these show is no platform's own: the Windows and Qt runs keep what is
// (the window system's keys and boxes, the shell and the desktop's opener).
#include "application.h"
#include "assets.h"
#include "document_catalogue.h"
#include "exceptions.h"
#include "headless_driver.h"
#include "host.h"
#include "open_embedded_document.h"
#include "parked_exception.h"
#include "program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <stdlib.h>

namespace {

namespace fs = std::filesystem;
using headless::TKey;

// A home folder of the test's own, the program's HOME while it lasts.
class TemporaryHome {
public:
    TemporaryHome() {
        std::string pattern = (fs::temp_directory_path() / "tervalen-home-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
        setenv("HOME", path_.c_str(), 1);
    }
    ~TemporaryHome() { fs::remove_all(path_); }
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    fs::path ExportFolder() const { return path_ / "Tervalen"; }
    std::string ExportPathOf(const TDocumentEntry& entry) const {
        return (ExportFolder() / std::string(entry.FileName)).string();
    }

private:
    fs::path path_;
};

// The window of that text among `window`'s children and theirs.
WindowRef Captioned(WindowRef window, std::string_view text) {
    for (const WindowRef child : headless::ChildrenOf(window)) {
        if (headless::TextOf(child) == text) return child;
        if (const WindowRef found = Captioned(child, text); found.handle) return found;
    }
    return {};
}

class HeadlessProgram : public ::testing::Test {
protected:
    void SetUp() override { Start(); }
    void TearDown() override { Stop(); }

    void Start() {
        home_ = std::make_unique<TemporaryHome>();
        program_ = std::make_unique<headless::Program>(RunProgram);
        const std::vector<WindowRef> shown = headless::TopWindows();
        ASSERT_EQ(shown.size(), 1u);
        window_ = shown[0];
        ASSERT_EQ(headless::TextOf(window_), "Tervalen");
    }
    // Closes the window, as a reader does, which ends the program; a box a
    // failed check left up goes first. After a failed assertion the driver
    // ends the program instead.
    void Stop() {
        if (program_ && !HasFatalFailure()) {
            for (WindowRef box = Box(); box.handle; box = Box()) headless::Close(box);
            headless::Close(window_);
            program_->Join();
        }
        program_.reset();
        home_.reset();
    }

    WindowRef ButtonOf(const TDocumentEntry& entry) const { return Captioned(window_, entry.Caption); }
    // The catalogue's control whose button has the focus, or "none".
    std::string Focus() const {
        const WindowRef focused = headless::FocusedWindow();
        for (const TDocumentEntry& entry : DocumentCatalogue) {
            if (ButtonOf(entry).handle == focused.handle) return std::string(entry.ControlName);
        }
        return "none";
    }
    void Press(const std::vector<TKey>& keys, bool shift = false) {
        for (const TKey key : keys) headless::PressKey(key, shift);
    }
    // The error box that is up, or null.
    WindowRef Box() const {
        const std::vector<WindowRef> shown = headless::TopWindows();
        return shown.size() == 2 && headless::IsBox(shown[1]) ? shown[1] : WindowRef{};
    }

    std::unique_ptr<TemporaryHome> home_;
    std::unique_ptr<headless::Program> program_;
    WindowRef window_;
};

TEST_F(HeadlessProgram, EveryButtonClickedWritesItsDocumentByteForByteAndOpensIt) {
    std::vector<std::string> opened;
    for (const TDocumentEntry& entry : DocumentCatalogue) {
        SCOPED_TRACE(entry.ControlName);
        headless::Click(ButtonOf(entry));
        opened.push_back(home_->ExportPathOf(entry));
        EXPECT_EQ(headless::OpenRequests(), opened);
        EXPECT_EQ(test::ReadBytes(home_->ExportPathOf(entry)), test::CommittedDocument(entry));
        EXPECT_EQ(Focus(), entry.ControlName) << "the focus stays on the clicked button";
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(home_->ExportFolder()), fs::directory_iterator()),
              static_cast<long>(DocumentCatalogue.size()));
    EXPECT_FALSE(Box().handle);
}

// Which button has the focus shows in what Space then opens; each case in a
// program of its own, from the focus on the page's tab.
TEST_F(HeadlessProgram, FocusMovesAsTheTabOrderAndTheArrowsSay) {
    struct Case {
        const char* name;
        std::vector<TKey> keys;
        bool shift;
        const char* control;
    };
    const std::vector<Case> cases = {
        {"Tab from the tab goes to the first button", {TKey::Tab}, false, "Button1"},
        {"Shift+Tab from the tab wraps to the last button", {TKey::Tab}, true, "Button3"},
        {"Tab wraps from the last button to the tab", std::vector<TKey>(9, TKey::Tab), false, "Button1"},
        {"Down on the last of the left column", {TKey::Tab, TKey::Tab, TKey::Tab, TKey::Tab, TKey::Tab, TKey::Down},
         false, "Button2"},
        {"Up on the first button wraps to the last", {TKey::Tab, TKey::Up}, false, "Button3"},
        {"Right moves on", {TKey::Tab, TKey::Tab, TKey::Tab, TKey::Right}, false, "Button71"},
        {"Left moves back", {TKey::Tab, TKey::Tab, TKey::Tab, TKey::Left}, false, "Button5"},
        {"Escape does nothing", {TKey::Tab, TKey::Escape}, false, "Button1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stop();
        Start();
        Press(c.keys, c.shift);
        Press({TKey::Space});
        EXPECT_EQ(headless::OpenRequests(), std::vector<std::string>{home_->ExportPathOf(CatalogueRow(c.control))});
    }
    // Down on the last button wraps to the first.
    Stop();
    Start();
    Press({TKey::Tab}, true);
    Press({TKey::Down, TKey::Space});
    EXPECT_EQ(headless::OpenRequests(), std::vector<std::string>{home_->ExportPathOf(CatalogueRow("Button1"))});
}

TEST_F(HeadlessProgram, EnterClicksTheFocusedButtonEveryTime) {
    Press({TKey::Tab, TKey::Tab, TKey::Enter, TKey::Enter});
    const std::string glossary = home_->ExportPathOf(CatalogueRow("Button5"));
    EXPECT_EQ(headless::OpenRequests(), (std::vector<std::string>{glossary, glossary}));
}

TEST_F(HeadlessProgram, EnterSpaceAndEscapeOnTheTabDoNothing) {
    Press({TKey::Enter, TKey::Space, TKey::Escape});
    EXPECT_EQ(headless::OpenRequests(), std::vector<std::string>{});
    EXPECT_TRUE(fs::is_empty(home_->ExportFolder()));
    EXPECT_FALSE(Box().handle);
}

// The box waits for the reader, the window taking no input meanwhile; then
// the focus is back on the button, and the window works.
TEST_F(HeadlessProgram, AnErrorIsShownInABoxAndTheWindowWorksAfterwards) {
    fs::remove(home_->ExportFolder());
    std::ofstream(home_->ExportFolder()) << "a file where the folder should be";
    const TDocumentEntry& glossary = CatalogueRow("Button5");
    Press({TKey::Tab, TKey::Tab, TKey::Space});
    const WindowRef box = Box();
    ASSERT_TRUE(box.handle);
    const headless::TBox shown = headless::BoxOf(box);
    EXPECT_EQ(shown.caption, "Tervalen");
    EXPECT_EQ(shown.text, "Cannot create file " + home_->ExportPathOf(glossary) + ".");
    EXPECT_EQ(shown.owner.handle, window_.handle);
    EXPECT_FALSE(headless::Enabled(window_));
    headless::Click(ButtonOf(CatalogueRow("Button1")));
    EXPECT_EQ(headless::OpenRequests(), std::vector<std::string>{});

    Press({TKey::Enter});
    EXPECT_FALSE(Box().handle);
    EXPECT_EQ(Focus(), "Button5");
    fs::remove(home_->ExportFolder());
    Press({TKey::Space});
    EXPECT_EQ(headless::OpenRequests(), std::vector<std::string>{home_->ExportPathOf(glossary)});
    EXPECT_EQ(test::ReadBytes(home_->ExportPathOf(glossary)), test::CommittedDocument(glossary));
}

TEST_F(HeadlessProgram, ADocumentNothingOpensIsWrittenAndTheReaderToldWhere) {
    headless::SetDesktopOpensDocuments(false);
    const TDocumentEntry& section = CatalogueRow("Button3");
    Press({TKey::Tab}, true);
    Press({TKey::Enter});
    const WindowRef box = Box();
    ASSERT_TRUE(box.handle);
    EXPECT_EQ(headless::BoxOf(box).text, "Не удалось открыть документ «" + std::string(section.FileName) +
                                             "».\nОн сохранён в папке «" + home_->ExportFolder().string() +
                                             "»: откройте его оттуда сами.");
    EXPECT_EQ(test::ReadBytes(home_->ExportPathOf(section)), test::CommittedDocument(section));
    Press({TKey::Enter});
    EXPECT_FALSE(Box().handle);
    EXPECT_EQ(Focus(), "Button3");
}

// The export tells of a document that nothing opened through what it
// raises, which the loop reports as any error of a click; it shows nothing
// itself. Here the test thread is the loop: what the export raised stays
// parked for it.
TEST(HeadlessExport, ReportsADocumentNothingOpenedThroughWhatItRaises) {
    const TemporaryHome home;
    Application.Initialize();
    headless::SetDesktopOpensDocuments(false);
    const TDocumentEntry& rent = CatalogueRow("Button38");
    OpenEmbeddedDocument(rent, WindowRef{});
    // A box shown here instead would wait for this answer.
    headless::PressKey(TKey::Escape);
    headless::ProcessEvents();
    headless::SetDesktopOpensDocuments(true);
    const std::exception_ptr parked = TakeParkedException();
    ASSERT_TRUE(parked) << "nothing was raised for the loop to report";
    try {
        std::rethrow_exception(parked);
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "Не удалось открыть документ «" + std::string(rent.FileName) +
                                       "».\nОн сохранён в папке «" + home.ExportFolder().string() +
                                       "»: откройте его оттуда сами.");
    }
    EXPECT_FALSE(TakeParkedException());
}

}  // namespace
