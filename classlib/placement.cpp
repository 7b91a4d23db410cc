/*
 * Clamps each axis of a window separately into the work area.
 */
#include "placement.h"

namespace {

int Fit(int start, int length, int areaStart, int areaLength) {
    // For left 50 and width 300 in an area 0..200, the start moves to -100, then is pinned back to
    // 0 because the left check runs last.
    if (start + length > areaStart + areaLength) start = areaStart + areaLength - length;
    if (start < areaStart) start = areaStart;
    return start;
}

}  // namespace

TBounds PlaceInWorkArea(const TBounds& window, const TBounds& workArea) noexcept {
    return {Fit(window.left, window.width, workArea.left, workArea.width),
            Fit(window.top, window.height, workArea.top, workArea.height), window.width, window.height};
}
