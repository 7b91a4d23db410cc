// The main window on a screen of high density (run in a prefix set to 120 or
// 144 pixels per inch, which TERVALEN_TEST_DENSITY names): the layout grows
// by the text height of the scaled window font over its designed 13 pixels,
// the position stays, the cover fills the enlarged picture.
#include "document_catalogue.h"
#include "exported_documents.h"
#include "input.h"
#include "program.h"
#include "screenshot.h"
#include "test_files.h"
#include "text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// The density the prefix was set to.
int PrefixDensity() {
    const char* density = std::getenv("TERVALEN_TEST_DENSITY");
    return density ? std::atoi(density) : 0;
}

int ScreenDensity() {
    HDC screen = GetDC(nullptr);
    const int density = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return density;
}

// The height of "0" in the window font scaled to the screen, measured here
// as the program measures it.
int ScaledTextHeight() {
    HFONT font = CreateFontW(MulDiv(-11, ScreenDensity(), 96), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                             RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
    HDC screen = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(screen, font);
    SIZE size{};
    GetTextExtentPoint32W(screen, L"0", 1, &size);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    DeleteObject(font);
    return size.cy;
}

class HighDensity : public test::EmptyExportFolder {};

TEST_F(HighDensity, TheWindowItsControlsAndThePictureGrow) {
    const int density = PrefixDensity();
    ASSERT_GT(density, 96) << "this test runs in a prefix set to a high density, named by TERVALEN_TEST_DENSITY";
    ASSERT_EQ(ScreenDensity(), density);
    const std::string shotName = "main-window-" + std::to_string(density) + "dpi";
    const int textHeight = ScaledTextHeight();
    ASSERT_GT(textHeight, 13) << "the scaled font is taller";
    auto scaled = [&](int length) { return (length * textHeight * 2 + 13) / 26; };

    test::Program tervalen(test::HostPath(TERVALEN_EXE));
    HWND window = tervalen.WaitForWindow(L"TForm1");
    ASSERT_TRUE(window);
    test::BringToFront(window);
    RECT outer;
    GetWindowRect(window, &outer);
    EXPECT_EQ(outer.left, 504) << "the position is not scaled";
    EXPECT_EQ(outer.top, 127);
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, scaled(700));
    EXPECT_EQ(client.bottom, scaled(261));

    HWND button = test::ChildOf(window, L"Button", WideFromText(CatalogueRow("Button71").Caption));
    ASSERT_TRUE(button);
    const RECT rect = test::PlaceOf(button);
    EXPECT_EQ(rect.left, scaled(8));
    EXPECT_EQ(rect.top, scaled(136));
    EXPECT_EQ(rect.right - rect.left, scaled(273));
    EXPECT_EQ(rect.bottom - rect.top, scaled(25));
    HWND image = test::ChildOf(window, L"TImage");
    ASSERT_TRUE(image);
    RECT picture;
    GetWindowRect(image, &picture);
    EXPECT_EQ(picture.right - picture.left, scaled(137));
    EXPECT_EQ(picture.bottom - picture.top, scaled(193));

    // The cover reaches every corner of the enlarged control and stops at its
    // edges: inside, no pixel of the page's background; just outside, only that.
    const RECT around{picture.left - 1, picture.top - 1, picture.right + 1, picture.bottom + 1};
    // The picture is decoded on its first paint: look until it shows, up to 20 s.
    std::optional<test::Screenshot> shot;
    auto covered = [&] {
        shot = test::CaptureScreen(around, shotName + "-picture");
        if (!shot) return false;
        const COLORREF background = shot->At(0, 0);
        const int right = shot->width - 2;
        const int bottom = shot->height - 2;
        for (const POINT inside : {POINT{1, 1}, POINT{right, 1}, POINT{1, bottom}, POINT{right, bottom},
                                   POINT{right / 2, bottom / 2}}) {
            if (shot->At(inside.x, inside.y) == background) return false;
        }
        return true;
    };
    EXPECT_TRUE(test::WaitUntil(covered, 20000)) << "the cover does not reach every corner of its control";
    ASSERT_TRUE(shot);
    const COLORREF background = shot->At(0, 0);
    EXPECT_EQ(shot->At(shot->width - 1, shot->height - 1), background);
    EXPECT_EQ(shot->At(0, shot->height - 1), background);
    // Kept for the eye: the whole window at this density.
    RECT frame;
    GetWindowRect(window, &frame);
    test::CaptureScreen(frame, shotName);

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(tervalen.WaitForExit(), 0u);
}

}  // namespace
