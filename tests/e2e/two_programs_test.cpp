// Two copies of the program on one desktop (one started from the disc, one
// from a shortcut), the same document clicked in each at the same moment,
// round after round, from each thing the folder can hold: each click ends
// with no box, the document's exact bytes in place, one open request from
// each program, no temporary file, and a reader's edit kept exactly once.
#include "assets.h"
#include "document_catalogue.h"
#include "exported_documents.h"
#include "input.h"
#include "program.h"
#include "shell_probe_log.h"
#include "test_files.h"
#include "text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using test::CommittedDocument;
using test::ExportPathOf;
using test::kExportFolder;

// Enough rounds that a race the clicks meet now and then shows: before the
// export looked again after each step, a third to a half of them failed.
constexpr int kRounds = 16;

struct StartingState {
    const char* name;
    // What the document's name holds before the clicks; nothing when empty.
    std::optional<std::string> (*bytes)(const TDocumentEntry& entry);
};

class TwoPrograms : public test::EmptyExportFolder, public ::testing::WithParamInterface<StartingState> {
protected:
    const TDocumentEntry& rent_ = CatalogueRow("Button38");
    const std::wstring path_ = ExportPathOf(rent_);
    const std::string document_ = CommittedDocument(rent_);

    void SetUp() override {
        EmptyExportFolder::SetUp();
        for (auto& program : programs_) {
            program = std::make_unique<test::Program>(test::HostPath(TERVALEN_EXE));
            ASSERT_TRUE(program->WaitForWindow(L"TForm1"));
        }
        for (int i = 0; i < 2; ++i) {
            buttons_[i] = test::ChildOf(programs_[i]->FindWindowOf(L"TForm1"), L"Button", WideFromText(rent_.Caption));
            ASSERT_TRUE(buttons_[i]);
        }
    }

    void TearDown() override {
        for (auto& program : programs_) {
            if (!program) continue;
            if (HWND window = program->FindWindowOf(L"TForm1")) {
                PostMessageW(window, WM_CLOSE, 0, 0);
                EXPECT_EQ(program->WaitForExit(), 0u);
            }
            program.reset();
        }
        EmptyExportFolder::TearDown();
    }

    // Every box that is up, dismissed; their texts.
    std::vector<std::wstring> DismissBoxes() {
        std::vector<std::wstring> texts;
        for (auto& program : programs_) {
            if (HWND box = program->FindWindowOf(L"#32770")) {
                texts.push_back(test::MessageBoxText(box));
                test::PressOk(box);
                EXPECT_TRUE(test::WaitUntil([&] { return !program->FindWindowOf(L"#32770"); }));
            }
        }
        return texts;
    }

    // One round: the folder arranged, both buttons clicked; what went wrong,
    // or nothing.
    std::string Round(int round) {
        test::Remove(kExportFolder);
        CreateDirectoryW(kExportFolder.c_str(), nullptr);
        const std::optional<std::string> before = GetParam().bytes(rent_);
        if (before) test::WriteFile(path_, *before);
        test::ClearShellRequests();

        // Each program goes first in every other round.
        const int first = round % 2;
        test::ClickBothAtOnce(buttons_[first], buttons_[1 - first]);
        auto boxes = [&] {
            std::size_t up = 0;
            for (auto& program : programs_) up += program->FindWindowOf(L"#32770") ? 1 : 0;
            return up;
        };
        // Each click ends in an open request or a box.
        test::WaitUntil([&] { return test::ShellRequests().size() + boxes() >= 2; }, 30000);
        std::string wrong;
        for (const std::wstring& text : DismissBoxes()) wrong += "box \"" + TextFromWide(text) + "\"; ";
        const std::size_t requests = test::ShellRequests().size();
        if (requests != 2) wrong += std::to_string(requests) + " open requests; ";
        if (test::ReadFile(path_) != document_) wrong += "not the document in place; ";
        const bool edited = before && *before != document_;
        const std::wstring file = WideFromText(rent_.FileName);
        const std::wstring copyStart = test::KeptCopyStartOf(rent_);
        int edits = 0;
        for (const std::wstring& name : test::List(kExportFolder)) {
            if (name == file) continue;
            if (edited && name.starts_with(copyStart) && test::ReadFile(kExportFolder + L"\\" + name) == before) {
                ++edits;
            } else {
                wrong += "also " + TextFromWide(name) + "; ";
            }
        }
        if (edits != (edited ? 1 : 0)) wrong += "the edit kept " + std::to_string(edits) + " times; ";
        return wrong;
    }

    std::unique_ptr<test::Program> programs_[2];
    HWND buttons_[2] = {};
};

TEST_P(TwoPrograms, BothClicksAtOnceEachOpenTheDocumentAndKeepTheEditOnce) {
    std::vector<std::string> failures;
    for (int round = 0; round < kRounds; ++round) {
        const std::string wrong = Round(round);
        if (!wrong.empty()) failures.push_back("round " + std::to_string(round + 1) + ": " + wrong);
    }
    std::printf("two programs, %s: %d rounds, %zu wrong\n", GetParam().name, kRounds, failures.size());
    std::string all;
    for (const std::string& failure : failures) all += failure + "\n";
    EXPECT_TRUE(failures.empty()) << all;
}

INSTANTIATE_TEST_SUITE_P(
    FolderHolds, TwoPrograms,
    ::testing::Values(
        StartingState{"Nothing", [](const TDocumentEntry&) { return std::optional<std::string>(); }},
        StartingState{"TheReadersEdit",
                      [](const TDocumentEntry&) { return std::optional<std::string>("the reader's own figures"); }},
        StartingState{"TheDocument",
                      [](const TDocumentEntry& entry) {
                          return std::optional<std::string>(CommittedDocument(entry));
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
