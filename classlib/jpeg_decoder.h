#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// libjpeg over compressed bytes in memory, its header read on construction.
// Decoding is always at full size, with the floating-point inverse DCT and
// smooth chroma upsampling. Every failure libjpeg reports raises Exception.
class TJPEGDecoder {
public:
    enum class TOutput {
        Bgr,     // three bytes a pixel: blue, green, red
        Palette  // one byte a pixel, an index into Palette()
    };

    explicit TJPEGDecoder(std::span<const std::byte> jpeg);
    ~TJPEGDecoder();
    TJPEGDecoder(const TJPEGDecoder&) = delete;
    TJPEGDecoder& operator=(const TJPEGDecoder&) = delete;

    int Width() const noexcept;
    int Height() const noexcept;

    // Begins the decode; `colours` is the most a palette may hold.
    void Start(TOutput output, int colours = 256);
    // After Start with a palette: the chosen colours as red, green, blue triples.
    std::vector<std::uint8_t> Palette() const;
    // Decodes every row, top to bottom, into rows[0..Height()-1].
    void ReadRows(std::uint8_t* const* rows);

private:
    struct TState;
    std::unique_ptr<TState> state_;
};
