// On a screen too small for the designed place (run on one of 1024 x 768,
// see tests/CMakeLists.txt), the window is moved just far enough to be whole.
#include "exported_documents.h"
#include "program.h"
#include "test_files.h"

#include <gtest/gtest.h>

namespace {

class WorkArea : public test::EmptyExportFolder {};

TEST_F(WorkArea, OnASmallScreenTheWindowMovesJustEnoughToBeWhole) {
    test::Program tervalen(test::HostPath(TERVALEN_EXE));
    HWND window = tervalen.WaitForWindow(L"TForm1");
    ASSERT_TRUE(window);

    RECT work;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    RECT outer;
    GetWindowRect(window, &outer);
    const int width = outer.right - outer.left;
    ASSERT_LT(work.right, 504 + width) << "at 504, 127 the window would be whole: nothing to show";
    EXPECT_EQ(outer.right, work.right) << "moved left just far enough";
    EXPECT_EQ(outer.left, work.right - width);
    EXPECT_EQ(outer.top, 127) << "the window fits the height: it keeps its row";
    EXPECT_EQ(width, 706);

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(tervalen.WaitForExit(), 0u);
}

}  // namespace
