// A reader's own version of an exported document survives the next click on
// its button: the real program, clicked with the mouse.
#include "main_window.h"

#include "assets.h"
#include "document_catalogue.h"
#include "exported_documents.h"
#include "held_file.h"
#include "input.h"
#include "program.h"
#include "shell_probe_log.h"
#include "test_files.h"
#include "text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using test::CommittedDocument;
using test::ExportPathOf;
using test::kExportFolder;

class ReadersCopy : public test::MainWindow {
protected:
    const TDocumentEntry& rent_ = CatalogueRow("Button38");
    const std::wstring path_ = ExportPathOf(rent_);

    ::testing::AssertionResult Click() { return test::ClickCentreOf(ButtonOf(rent_)); }

    // The kept copies' contents, by name: every name in the folder but the
    // document's own, which must each be a copy of the document's name.
    std::vector<std::pair<std::wstring, std::string>> Copies() const {
        const std::wstring file = WideFromText(rent_.FileName);
        const std::wstring copyStart = test::KeptCopyStartOf(rent_);
        std::vector<std::pair<std::wstring, std::string>> copies;
        for (const std::wstring& name : test::List(kExportFolder)) {
            if (name == file) continue;
            EXPECT_TRUE(name.starts_with(copyStart) && name.ends_with(L".xls")) << TextFromWide(name);
            copies.emplace_back(name, test::ReadFile(kExportFolder + L"\\" + name).value_or("unreadable"));
        }
        std::sort(copies.begin(), copies.end());
        return copies;
    }
};

TEST_F(ReadersCopy, EachEditIsKeptAndTheFreshDocumentOpened) {
    test::WriteFile(path_, "first edits");
    ASSERT_TRUE(Click());
    ASSERT_EQ(test::ShellRequests(1, 10000).size(), 1u);
    EXPECT_EQ(test::ReadFile(path_), CommittedDocument(rent_));
    auto copies = Copies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].second, "first edits");

    test::WriteFile(path_, "second, longer edits");
    ASSERT_TRUE(test::ClickOffCentreOf(ButtonOf(rent_)));
    ASSERT_EQ(test::ShellRequests(2, 10000).size(), 2u);
    EXPECT_EQ(test::ReadFile(path_), CommittedDocument(rent_));
    copies = Copies();
    ASSERT_EQ(copies.size(), 2u) << "both edits kept";
    EXPECT_NE(copies[0].second, copies[1].second);
    for (const auto& [name, bytes] : copies) {
        EXPECT_TRUE(bytes == "first edits" || bytes == "second, longer edits") << TextFromWide(name);
    }
    EXPECT_FALSE(program_->FindWindowOf(L"#32770"));
}

TEST_F(ReadersCopy, AnUnchangedDocumentIsOpenedWithoutBeingWritten) {
    test::WriteFile(path_, CommittedDocument(rent_));
    const FILETIME old{0x12345600, 0x01D00000};
    HANDLE file = CreateFileW(path_.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &old));
    CloseHandle(file);

    ASSERT_TRUE(Click());
    ASSERT_EQ(test::ShellRequests(1, 10000).size(), 1u);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExW(path_.c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(CompareFileTime(&old, &data.ftLastWriteTime), 0) << "the file's date is unchanged";
    EXPECT_EQ(test::List(kExportFolder), std::vector<std::wstring>{WideFromText(rent_.FileName)});
}

// Also run as an unprivileged user, where read-only is a real permission.
TEST_F(ReadersCopy, AReadOnlyEditIsKeptWithItsAttribute) {
    test::WriteFile(path_, "protected edits");
    ASSERT_TRUE(SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(Click());
    ASSERT_EQ(test::ShellRequests(1, 10000).size(), 1u);
    EXPECT_EQ(test::ReadFile(path_), CommittedDocument(rent_));
    const auto copies = Copies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].second, "protected edits");
    EXPECT_TRUE(GetFileAttributesW((kExportFolder + L"\\" + copies[0].first).c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(program_->FindWindowOf(L"#32770"));
}

// Another program holds the reader's file open, with no sharing, while the
// click tries to keep it: as a virus scanner does for a moment, the export
// waits for it; as an office program does for good, the click fails.
TEST_F(ReadersCopy, AFileHeldForAMomentIsKeptOnceLetGo) {
    test::WriteFile(path_, "edits being scanned");
    // Lets go 300 ms after the export's temporary file appears, well inside its wait.
    test::HeldFile scanner(path_, 300);
    ASSERT_TRUE(scanner.Held());

    ASSERT_TRUE(Click());
    ASSERT_EQ(test::ShellRequests(1, 10000).size(), 1u);
    EXPECT_EQ(scanner.WaitForExit(), 0u);
    EXPECT_EQ(test::ReadFile(path_), CommittedDocument(rent_));
    const auto copies = Copies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].second, "edits being scanned");
    EXPECT_FALSE(program_->FindWindowOf(L"#32770"));
}

TEST_F(ReadersCopy, AFileHeldForGoodFailsTheClickAndStaysAsItWas) {
    test::WriteFile(path_, "edits open in the office program");
    test::HeldFile office(path_);
    ASSERT_TRUE(office.Held());

    ASSERT_TRUE(Click());
    HWND box = Box();
    ASSERT_TRUE(box);
    EXPECT_EQ(test::MessageBoxText(box), L"Cannot create file c:\\Tervalen\\Таблица по Аренде.xls.");
    EXPECT_EQ(test::List(kExportFolder), std::vector<std::wstring>{WideFromText(rent_.FileName)})
        << "no copy, no temporary file";

    office.Release();
    EXPECT_EQ(office.WaitForExit(), 0u);
    EXPECT_EQ(test::ReadFile(path_), "edits open in the office program");
    test::PressOk(box);
    ASSERT_TRUE(test::WaitUntil([&] { return !IsWindow(box); }));
    ExpectNothingOpenedBefore(CatalogueRow("Button1"));
}

}  // namespace
