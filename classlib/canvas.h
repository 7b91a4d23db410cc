#pragma once

#include "control.h"

// What a control paints on during one paint: the window system's drawing
// surface, defined by each backend (a Win32 device context, a Qt painter).
struct TCanvas;

// Fills `area` with the colour of a page's background, as if nothing were
// drawn there.
void FillWithPageColour(TCanvas& canvas, const TBounds& area);
