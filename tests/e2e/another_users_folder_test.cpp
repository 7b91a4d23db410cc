// The real program on a computer that several readers share: another user
// made c:\Tervalen first (given to `nobody` on the Unix side, whom Wine shows
// as S-1-5-7, Anonymous Logon) and put files in it, one under a document's
// name and one named as a crashed run's temporary file. Started and clicked
// as a reader would, the program changes nothing there, at start-up or at the
// click, and the document opens from the reader's Documents\Tervalen.
#include "assets.h"
#include "document_catalogue.h"
#include "exported_documents.h"
#include "input.h"
#include "owners.h"
#include "program.h"
#include "shell_probe_log.h"
#include "test_files.h"
#include "text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using test::kExportFolder;

class AnotherUsersFolder : public test::EmptyExportFolder {};

TEST_F(AnotherUsersFolder, NothingThereChangesAndTheDocumentOpensFromTheReadersDocuments) {
    const TDocumentEntry& rent = CatalogueRow("Button38");
    // A run that ended; its id is not given to another process while this
    // handle is open.
    test::Program ended(test::InSystemFolder(L"cmd.exe"), {}, {L"/c", L"exit"});
    ASSERT_NE(ended.WaitForExit(), static_cast<DWORD>(STILL_ACTIVE));
    ASSERT_TRUE(CreateDirectoryW(kExportFolder.c_str(), nullptr));
    const std::wstring planted[] = {test::ExportPathOf(rent),
                                    kExportFolder + L"\\~tv" + std::to_wstring(ended.Id()) + L"-1.tmp"};
    for (const std::wstring& path : planted) {
        test::WriteFile(path, "another user's bytes");
        ASSERT_TRUE(test::GiveToAnotherUser(path));
    }
    ASSERT_TRUE(test::GiveToAnotherUser(kExportFolder));
    const auto before = test::FilesBelow(kExportFolder);

    test::Program tervalen(test::HostPath(TERVALEN_EXE));
    HWND window = tervalen.WaitForWindow(L"TForm1");
    ASSERT_TRUE(window);
    HWND button = test::ChildOf(window, L"Button", WideFromText(rent.Caption));
    ASSERT_TRUE(button);
    ASSERT_TRUE(test::BringToFront(window));
    ASSERT_TRUE(test::ClickCentreOf(button));

    const std::wstring own = test::OwnExportFolder() + L"\\" + WideFromText(rent.FileName);
    const auto requests = test::ShellRequests(1, 10000);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].commandLine.find(own), std::wstring::npos) << TextFromWide(requests[0].commandLine);
    EXPECT_EQ(test::ReadFile(own), test::CommittedDocument(rent));
    EXPECT_FALSE(tervalen.FindWindowOf(L"#32770")) << "no error box";
    EXPECT_EQ(test::FilesBelow(kExportFolder), before);
    EXPECT_EQ(test::OwnerOf(kExportFolder), L"S-1-5-7");

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(tervalen.WaitForExit(), 0u);
}

}  // namespace
