#pragma once

#include "control.h"

// Where a top-level window goes: `window` (its designed outer rectangle)
// unchanged when it lies whole inside `workArea`; otherwise moved, keeping its
// size, just far enough to lie whole inside it. A window larger than the work
// area keeps its left (top) edge on the area's, so its caption stays reachable.
TBounds PlaceInWorkArea(const TBounds& window, const TBounds& workArea) noexcept;
