// A document clicked while the shell still hands another to its application
// over DDE, as it does for Excel and Word: the shell waits for the
// application's answer and meanwhile takes the program's sent messages, so
// the second click arrives inside the first one's handler. Both documents
// are opened, each once, the second after the first.
#include "main_window.h"

#include "shell_probe_log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr wchar_t kDdeExec[] = L"TervalenTest.Document\\shell\\open\\ddeexec";
constexpr wchar_t kReady[] = L"TervalenDdeApplicationReady";

void SetDefaultValue(const std::wstring& key, const std::wstring& value) {
    HKEY opened = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened,
                              nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(opened, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(opened);
}

class ShellOverDde : public test::MainWindow {
protected:
    const TDocumentEntry& first_ = CatalogueRow("Button1");
    const TDocumentEntry& second_ = CatalogueRow("Button5");

    void SetUp() override {
        // The prefix's document type is opened through DDE while this test runs.
        SetDefaultValue(kDdeExec, L"[open(\"%1\")]");
        SetDefaultValue(std::wstring(kDdeExec) + L"\\application", L"TervalenDde");
        SetDefaultValue(std::wstring(kDdeExec) + L"\\topic", L"System");
        const HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, kReady);
        application_ = std::make_unique<test::Program>(test::BesideThisExecutable(L"dde_application.exe"),
                                                       std::vector<std::wstring>{},
                                                       std::vector<std::wstring>{WideFromText(second_.Caption), kReady});
        const DWORD waited = WaitForSingleObject(ready, 20000);
        CloseHandle(ready);
        ASSERT_EQ(waited, WAIT_OBJECT_0) << "the DDE application did not start";
        MainWindow::SetUp();
    }
    void TearDown() override {
        MainWindow::TearDown();
        application_.reset();
        RegDeleteTreeW(HKEY_CLASSES_ROOT, kDdeExec);
    }

    std::unique_ptr<test::Program> application_;
};

TEST_F(ShellOverDde, AnotherDocumentClickedWhileTheShellHandsOneOverIsOpenedOnceThatIsDone) {
    PostMessageW(ButtonOf(first_), BM_CLICK, 0, 0);
    const std::vector<test::ShellRequest> requests = test::ShellRequests(2, 20000);
    ASSERT_EQ(requests.size(), 2u) << "the click made during the first open request was lost";
    EXPECT_NE(requests[0].commandLine.find(L"\\" + WideFromText(first_.FileName) + L"\""), std::wstring::npos)
        << requests[0].commandLine;
    EXPECT_NE(requests[1].commandLine.find(L"\\" + WideFromText(second_.FileName) + L"\""), std::wstring::npos)
        << requests[1].commandLine;
    // A later click's request: a second request for either document would
    // come before it.
    const TDocumentEntry& later = CatalogueRow("Button6");
    PostMessageW(ButtonOf(later), BM_CLICK, 0, 0);
    const std::vector<test::ShellRequest> all = test::ShellRequests(3, 20000);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_NE(all[2].commandLine.find(L"\\" + WideFromText(later.FileName) + L"\""), std::wstring::npos)
        << "a document was opened twice: " << TextFromWide(all[2].commandLine);
    EXPECT_FALSE(program_->FindWindowOf(L"#32770")) << "an error was reported";
}

}  // namespace
