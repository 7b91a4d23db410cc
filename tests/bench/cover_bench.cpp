// The cover's paints against the work they cannot avoid, measured in this
// process and this run, on a window of the image control's 137 x 193 pixels:
// - the first paint (header read, full decode, the picture drawn) against
//   libjpeg-turbo decoding the same cover the same way (floating-point
//   inverse DCT, default upsampling) into a fresh full-size 24-bit buffer;
// - a later paint against the same paint of a ready 137 x 193 bitmap. A
//   paint is what the window does when it is uncovered: WM_PAINT sent and
//   handled, BeginPaint, the drawing, EndPaint.
// The drawing calls alone are set side by side as well, for information:
// without the paint around them the copy of a ready bitmap is a few
// microseconds, and reading the 193 rows of samples out of the 13 MB
// picture (about a megabyte) costs more than that on any machine.
// Each round times the decode and the first paint in turns, so that neither
// always runs on memory the other has just given back.
#include "figures.h"
#include "jpeg_image.h"
#include "test_files.h"
#include "win32_window.h"

#include <windows.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>

namespace {

using bench::Median;
using bench::Milliseconds;
using bench::PrintFigure;

constexpr int kRuns = 15;
constexpr int kRepeats = 10;
constexpr int kWidth = 137;
constexpr int kHeight = 193;

// The least the first paint has to do: decode the whole cover at full size.
// Returns the buffer, so that freeing it stays out of the timing.
std::unique_ptr<std::uint8_t[]> DecodeCover(const std::string& jpeg) {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.data()), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    info.dct_method = JDCT_FLOAT;
    info.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&info);
    const std::size_t stride = (std::size_t{info.output_width} * 3 + 3) / 4 * 4;
    auto pixels = std::make_unique_for_overwrite<std::uint8_t[]>(stride * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.get() + info.output_scanline * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return pixels;
}

using Drawing = std::function<void(HDC)>;

// A visible window of the image control's size that paints with whatever
// drawing it is given.
class Target {
public:
    Target() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = Procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"CoverBenchTarget";
        RegisterClassW(&windowClass);
        window_ = CreateWindowExW(0, L"CoverBenchTarget", L"", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!window_) throw std::runtime_error("cannot create the window");
        SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        dc_ = GetDC(window_);
        Settle();
    }
    ~Target() {
        ReleaseDC(window_, dc_);
        DestroyWindow(window_);
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    HDC Dc() const { return dc_; }

    // Milliseconds of one whole paint of the window with `drawing`.
    double Paint(const Drawing& drawing) {
        Settle();
        drawing_ = &drawing;
        const double time = Milliseconds([&] {
            InvalidateRect(window_, nullptr, FALSE);
            UpdateWindow(window_);
        });
        drawing_ = nullptr;
        if (failed_) throw std::runtime_error("the drawing failed");
        return time;
    }

    // Milliseconds of `drawing` alone on the window's DC.
    double Draw(const Drawing& drawing) {
        Settle();
        return Milliseconds([&] {
            drawing(dc_);
            GdiFlush();
        });
    }

private:
    // Lets the system do what it queued (showing the window, passing drawn
    // pixels on to the display) before the next timing.
    static void Settle() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* target = reinterpret_cast<Target*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message != WM_PAINT || !target) return DefWindowProcW(window, message, wParam, lParam);
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        // Nothing may unwind through the system's frames.
        try {
            if (target->drawing_) (*target->drawing_)(dc);
        } catch (...) {
            target->failed_ = true;
        }
        EndPaint(window, &paint);
        return 0;
    }

    HWND window_ = nullptr;
    HDC dc_ = nullptr;
    const Drawing* drawing_ = nullptr;
    bool failed_ = false;
};

// A bitmap of the screen's format, already holding the reduced cover.
class ReadyBitmap {
public:
    ReadyBitmap(HDC target, TJPEGImage& cover)
        : dc_(CreateCompatibleDC(target)), bitmap_(CreateCompatibleBitmap(target, kWidth, kHeight)) {
        if (!dc_ || !bitmap_) throw std::runtime_error("cannot create the ready bitmap");
        previous_ = SelectObject(dc_, bitmap_);
        TCanvas canvas{dc_};
        cover.Draw(canvas, 0, 0, kWidth, kHeight);
    }
    ~ReadyBitmap() {
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    ReadyBitmap(const ReadyBitmap&) = delete;
    ReadyBitmap& operator=(const ReadyBitmap&) = delete;

    void DrawOn(HDC target) const { BitBlt(target, 0, 0, kWidth, kHeight, dc_, 0, 0, SRCCOPY); }

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_ = nullptr;
};

int Run() {
    const auto bytes = test::ReadFile(test::HostPath(COVER_JPEG));
    if (!bytes) {
        std::fprintf(stderr, "cannot read the cover\n");
        return 1;
    }
    Target target;
    TJPEGImage reduced(std::as_bytes(std::span(*bytes)));
    const ReadyBitmap ready(target.Dc(), reduced);

    std::unique_ptr<TJPEGImage> image;
    const Drawing cover = [&](HDC dc) {
        TCanvas canvas{dc};
        image->Draw(canvas, 0, 0, kWidth, kHeight);
    };
    const Drawing readyBitmap = [&](HDC dc) { ready.DrawOn(dc); };
    const auto [firstPaint, decode] = bench::MediansInTurns(
        kRuns,
        [&] {
            // A fresh picture each round: its first paint decodes it.
            image = std::make_unique<TJPEGImage>(std::as_bytes(std::span(*bytes)));
            return target.Paint(cover);
        },
        [&] {
            std::unique_ptr<std::uint8_t[]> decoded;
            return target.Draw([&](HDC) { decoded = DecodeCover(*bytes); });
        });

    // Later paints of the last round's picture, which its first paint decoded;
    // many of them, as one lasts only tens of microseconds.
    std::vector<double> repeatPaint, readyPaint, coverDraw, readyDraw;
    for (int repeat = 0; repeat < kRuns * kRepeats; ++repeat) {
        repeatPaint.push_back(target.Paint(cover));
        readyPaint.push_back(target.Paint(readyBitmap));
        coverDraw.push_back(target.Draw(cover));
        readyDraw.push_back(target.Draw(readyBitmap));
    }

    PrintFigure("cover_first_paint", firstPaint, "ms", "libjpeg-turbo full-size decode", decode);
    // Paints last tens of microseconds: milliseconds would print as 0.0x.
    const auto micro = [](const std::vector<double>& milliseconds) { return 1000 * Median(milliseconds); };
    PrintFigure("cover_repeat_paint", micro(repeatPaint), "us", "paint of a ready 137 x 193 bitmap", micro(readyPaint));
    PrintFigure("cover_repeat_paint, drawing call alone", micro(coverDraw), "us", "BitBlt of a ready 137 x 193 bitmap",
                micro(readyDraw));
    return 0;
}

}  // namespace

int main() { return bench::Main("cover_bench", Run); }
