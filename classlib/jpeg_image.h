#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct TCanvas;

// A read-only view of a decoded picture. Rows run top to bottom, `stride`
// bytes apart. At 24 bits a pixel each pixel is blue, green, red; at 8 bits
// it is an index into `palette`, whose entries are red, green, blue triples.
struct TJPEGPixels {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    std::size_t stride = 0;
    const std::uint8_t* bits = nullptr;
    std::vector<std::uint8_t> palette;
};

// A JPEG picture over compressed bytes that the caller keeps alive for the
// object's life. Construction reads only the header; the first Draw decodes
// the whole picture once, at full size, and keeps the decoded pixels for
// every later Draw. A JPEG that libjpeg rejects raises Exception.
class TJPEGImage {
public:
    explicit TJPEGImage(std::span<const std::byte> jpeg);
    ~TJPEGImage();
    TJPEGImage(const TJPEGImage&) = delete;
    TJPEGImage& operator=(const TJPEGImage&) = delete;

    int Width() const noexcept { return width_; }
    int Height() const noexcept { return height_; }

    // Shrinks (or enlarges) the whole picture into the rectangle of the
    // canvas, covering it completely, by dropping or repeating rows and
    // columns. On a device of 8 bits a pixel or fewer the picture is decoded
    // to at most 236 colours.
    void Draw(TCanvas& canvas, int left, int top, int width, int height);

    // The decoded pixels; all empty before the first Draw.
    const TJPEGPixels& Pixels() const noexcept { return pixels_; }

private:
    // What the window system keeps beside the decoded pixels to draw them
    // (Win32's palette for palette devices, Qt's image over the rows), made
    // by each backend once the picture is decoded.
    class TDrawSupport;
    struct TDrawSupportRelease {
        void operator()(TDrawSupport* support) const noexcept;
    };
    static TDrawSupport* MakeDrawSupport(const TJPEGPixels& pixels);

    // Decodes the whole picture: to 24 bits a pixel, or with `paletteColours`
    // other than 0, to a palette of at most that many colours.
    void Decode(int paletteColours);

    std::span<const std::byte> jpeg_;
    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<std::uint8_t[]> bits_;
    TJPEGPixels pixels_;
    std::unique_ptr<TDrawSupport, TDrawSupportRelease> drawSupport_;
};

// The source pixel, of `total`, that destination pixel `index` of `count`
// shows when a picture is stretched over `count` pixels: the middle of its
// cell, so that shrinking drops the others and enlarging repeats it.
std::size_t ShownSourcePixel(int index, int count, int total) noexcept;
