#pragma once

// The real program's main window, started for each test and closed after it,
// with what the tests need to find its controls and follow its focus.
#include "document_catalogue.h"
#include "input.h"
#include "program.h"
#include "shell_probe_log.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <string_view>

namespace test {

inline const std::wstring kFolder = L"c:\\Tervalen";

inline std::wstring Wide(std::string_view text) { return Widen(std::string(text)); }

inline std::wstring ExportPathOf(const TDocumentEntry& entry) { return kFolder + L"\\" + Wide(entry.FileName); }

// The committed document that a row's resource was built from.
inline std::string AssetOf(const TDocumentEntry& entry) {
    std::string name(entry.ResourceName);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string_view file = entry.FileName;
    name += file.substr(file.rfind('.'));
    return ReadFile(HostPath(std::string(TERVALEN_DOCUMENTS_DIR) + "/" + name)).value_or("missing");
}

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        Remove(kFolder);
        ClearShellRequests();
        program_ = std::make_unique<Program>(HostPath(TERVALEN_EXE));
        window_ = program_->WaitForWindow(L"TForm1");
        ASSERT_TRUE(window_);
        ASSERT_TRUE(BringToFront(window_));
        ASSERT_TRUE(WaitUntil([&] { return FocusIn(window_) != nullptr; }));
    }
    void TearDown() override {
        if (program_ && window_ && IsWindow(window_)) {
            PostMessageW(window_, WM_CLOSE, 0, 0);
            EXPECT_EQ(program_->WaitForExit(), 0u);
        }
        program_.reset();
        Remove(kFolder);
    }

    HWND Find(const wchar_t* className, const std::wstring& text = L"") const {
        for (HWND child : DescendantsOf(window_)) {
            if (ClassOf(child) == className && (text.empty() || TextOf(child) == text)) return child;
        }
        return nullptr;
    }
    HWND ButtonOf(const TDocumentEntry& entry) const { return Find(L"Button", Wide(entry.Caption)); }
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

    std::unique_ptr<Program> program_;
    HWND window_ = nullptr;
};

}  // namespace test
