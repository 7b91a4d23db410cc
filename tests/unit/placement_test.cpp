/*
 * Checks that PlaceInWorkArea keeps the window's size and moves its designed position only as far
 * as the work area requires.
 */
#include "placement.h"

#include <gtest/gtest.h>

namespace {

struct PlacementCase {
    const char* name;
    TBounds workArea;
    int left, top;  // where the window of 706 x 286 at 504, 127 goes
};

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, MovesTheWindowOnlyAsFarAsItsWorkAreaNeeds) {
    const TBounds designed{504, 127, 706, 286};
    const TBounds place = PlaceInWorkArea(designed, GetParam().workArea);
    EXPECT_EQ(place.left, GetParam().left);
    EXPECT_EQ(place.top, GetParam().top);
    EXPECT_EQ(place.width, 706);
    EXPECT_EQ(place.height, 286);
}

// A TBounds is left, top, width, height. A width of 1024 puts the window's left at 1024 - 706 =
// 318, and a height of 360 puts its top at 360 - 286 = 74. A 640 x 200 area, smaller than the
// window, pins it to the area's top-left corner, so the caption stays on screen.
INSTANTIATE_TEST_SUITE_P(
    Cases, Placement,
    ::testing::Values(
        PlacementCase{"FitsOnALargeScreen", {0, 0, 1600, 1170}, 504, 127},
        PlacementCase{"FitsExactlyToTheRightEdge", {0, 0, 1210, 413}, 504, 127},
        PlacementCase{"TaskBarOnTheLeftDoesNotReachIt", {60, 0, 1540, 1200}, 504, 127},
        PlacementCase{"NarrowDesktop", {0, 0, 1024, 738}, 318, 127},
        PlacementCase{"TaskBarOnTheRight", {0, 0, 1150, 1024}, 444, 127},
        PlacementCase{"ShortDesktop", {0, 0, 1280, 360}, 504, 74},
        PlacementCase{"SmallerThanTheWindowKeepsTheCaptionOnScreen", {0, 0, 640, 200}, 0, 0},
        PlacementCase{"TaskBarOnTopOfASmallScreen", {0, 150, 800, 450}, 94, 150},
        PlacementCase{"MonitorLeftOfThePrimary", {-1280, 0, 1280, 1024}, -706, 127}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
