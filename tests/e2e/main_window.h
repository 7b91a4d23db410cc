#pragma once

// The real program's main window, started for each test and closed after it,
// with what the tests need to find its controls and follow its focus.
#include "document_catalogue.h"
#include "exported_documents.h"
#include "input.h"
#include "program.h"
#include "shell_probe_log.h"
#include "test_files.h"
#include "text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace test {

class MainWindow : public EmptyExportFolder {
protected:
    void SetUp() override {
        EmptyExportFolder::SetUp();
        program_ = std::make_unique<Program>(HostPath(TERVALEN_EXE));
        window_ = program_->WaitForWindow(L"TForm1");
        ASSERT_TRUE(window_);
        ASSERT_TRUE(BringToFront(window_));
        ASSERT_TRUE(WaitUntil([&] { return FocusIn(window_) != nullptr; }));
        // Under load, Wine 10 has been seen to tell a screen reader of the
        // page control once more after the first key: the start's messages
        // are all handled before a test's first key.
        ASSERT_TRUE(program_->WaitUntilIdle());
    }
    void TearDown() override {
        if (program_ && window_ && IsWindow(window_)) {
            PostMessageW(window_, WM_CLOSE, 0, 0);
            EXPECT_EQ(program_->WaitForExit(), 0u);
        }
        program_.reset();
        EmptyExportFolder::TearDown();
    }

    HWND Find(const wchar_t* className, const std::wstring& text = L"") const {
        return ChildOf(window_, className, text);
    }
    HWND ButtonOf(const TDocumentEntry& entry) const { return Find(L"Button", WideFromText(entry.Caption)); }
    HWND Tabs() const { return Find(L"SysTabControl32"); }
    HWND Focus() const { return FocusIn(window_); }
    void FocusButton(const TDocumentEntry& entry) {
        // Tab from the page control: position n in the catalogue is n+1 presses away.
        for (std::size_t i = 0; i < DocumentCatalogue.size() + 1 && Focus() != ButtonOf(entry); ++i) {
            const HWND before = Focus();
            PressKey(VK_TAB);
            ASSERT_TRUE(WaitUntil([&] { return Focus() != before; })) << "Tab moved no focus";
        }
        ASSERT_EQ(Focus(), ButtonOf(entry));
    }
    // Whether the focus comes to `window` soon after a key.
    bool FocusComesTo(HWND window) const {
        return WaitUntil([&] { return Focus() == window; });
    }
    HWND Box() const { return program_->WaitForWindow(L"#32770", 10000); }
    // Clicks `other`'s button and waits for its open request, which must be
    // the first: a request that an earlier click made would come before it.
    void ExpectNothingOpenedBefore(const TDocumentEntry& other) {
        ASSERT_TRUE(ClickCentreOf(ButtonOf(other)));
        const std::vector<ShellRequest> requests = ShellRequests(1, 10000);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_NE(requests[0].commandLine.find(ExportPathOf(other)), std::wstring::npos)
            << "something was opened before: " << TextFromWide(requests[0].commandLine);
    }

    std::unique_ptr<Program> program_;
    HWND window_ = nullptr;
};

}  // namespace test
