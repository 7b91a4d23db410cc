#pragma once

// Test-side drawing surface for the cover's tests, one implementation for
// each backend: pixels in memory that a picture is drawn onto through the
// class layer's canvas, and that the test reads back.
#include "control.h"

#include <cstdint>
#include <memory>
#include <vector>

struct TCanvas;

using Rgb = std::uint32_t;  // 0xRRGGBB

class Canvas {
public:
    // 32 bits a pixel, or 8 bits over a colour table (where the platform
    // has palette devices).
    Canvas(int width, int height, int bitsPerPixel, const std::vector<Rgb>& table = {});
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    TCanvas& Native();
    // Later drawing changes only `area`, as during the repaint of a part.
    void ClipTo(const TBounds& area);
    void Fill(Rgb colour);
    // Everything drawn so far, row by row.
    std::vector<Rgb> Colours() const;

    // The screen's depth, which a picture's first drawing decodes for.
    static int ScreenBitsPerPixel();

private:
    struct TSurface;
    std::unique_ptr<TSurface> surface_;
};
