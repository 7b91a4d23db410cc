/*
 * Runs a program, waits for its TForm1 window, finds a button by caption and clicks it with real
 * input. It then checks that exactly one shell request was logged, that its command line names the
 * written file, and that the file holds the expected bytes. Last it closes the program and expects
 * exit code 0.
 */
#include "reader_export.h"

#include "input.h"
#include "program.h"
#include "shell_probe_log.h"
#include "test_files.h"

#include <gtest/gtest.h>

namespace test {

void ExportThroughButton(const std::wstring& program, const std::wstring& caption, const std::wstring& written,
                         const std::optional<std::string>& expected) {
    ASSERT_TRUE(Exists(program)) << Narrow(program) << " is not there";
    Program started(program);
    HWND window = started.WaitForWindow(L"TForm1");
    ASSERT_TRUE(window) << Narrow(program) << " showed no window";
    EXPECT_EQ(TextOf(window), L"Tervalen");

    HWND button = nullptr;
    // The loop keeps the last matching button, whereas ChildOf would return the first.
    for (HWND child : DescendantsOf(window)) {
        if (ClassOf(child) == L"Button" && TextOf(child) == caption) button = child;
    }
    ASSERT_TRUE(button) << "no button " << Narrow(caption);
    // Real input goes to the foreground window, so the window comes forward before the click.
    ASSERT_TRUE(BringToFront(window));
    ASSERT_TRUE(ClickCentreOf(button));

    const auto requests = ShellRequests(1, 10000);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].commandLine.find(written), std::wstring::npos) << Narrow(requests[0].commandLine);
    // A nullopt expectation holds only when ReadFile returns none.
    EXPECT_EQ(ReadFile(written), expected);

    PostMessageW(window, WM_CLOSE, 0, 0);
    // WM_CLOSE is only posted, so the exit is waited for. A program not ended within 20 s reports
    // STILL_ACTIVE and fails.
    EXPECT_EQ(started.WaitForExit(), 0u);
}

}  // namespace test
