#include "jpeg_decoder.h"

#include "exceptions.h"

#include <climits>
#include <csetjmp>
#include <cstdio>
#include <string>
#include <type_traits>

#include <jpeglib.h>

namespace {

// libjpeg reports a fatal error through error_exit, which must not return.
// It jumps back to the setjmp in TState::Attempt, just above the C frames;
// only there, on the C++ side, does the failure become an Exception.
struct ErrorManager {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void JumpBack(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }

// Warnings (damaged data that libjpeg gets past) have no one to go to in a
// GUI program; the picture is shown as well as it decodes.
void IgnoreMessage(j_common_ptr) {}

}  // namespace

struct TJPEGDecoder::TState {
    ErrorManager errors{};
    jpeg_decompress_struct info{};

    TState() {
        info.err = jpeg_std_error(&errors.manager);
        errors.manager.error_exit = JumpBack;
        errors.manager.output_message = IgnoreMessage;
    }
    // Destroying a decompressor that was never created does nothing, so it
    // is released also when reading the header fails.
    ~TState() { jpeg_destroy_decompress(&info); }
    TState(const TState&) = delete;
    TState& operator=(const TState&) = delete;

    // Runs a stretch of libjpeg calls; a fatal error in it raises Exception
    // once the C frames are left. The step must own nothing that needs a
    // destructor, since an error abandons it midway.
    template <class Step>
    void Run(Step&& step) {
        auto call = [](j_decompress_ptr decompress, void* context) {
            (*static_cast<std::remove_reference_t<Step>*>(context))(decompress);
        };
        if (!Attempt(call, &step)) {
            char text[JMSG_LENGTH_MAX];
            errors.manager.format_message(reinterpret_cast<j_common_ptr>(&info), text);
            throw Exception(std::string("JPEG error: ") + text);
        }
    }

private:
    bool Attempt(void (*call)(j_decompress_ptr, void*), void* context) {
        if (setjmp(errors.jump)) return false;
        call(&info, context);
        return true;
    }
};

TJPEGDecoder::TJPEGDecoder(std::span<const std::byte> jpeg) : state_(std::make_unique<TState>()) {
    if (jpeg.size() > ULONG_MAX) throw Exception("JPEG error: the picture is too large");
    state_->Run([&](j_decompress_ptr info) {
        jpeg_create_decompress(info);
        jpeg_mem_src(info, reinterpret_cast<const unsigned char*>(jpeg.data()),
                     static_cast<unsigned long>(jpeg.size()));
        jpeg_read_header(info, TRUE);
    });
}

TJPEGDecoder::~TJPEGDecoder() = default;

int TJPEGDecoder::Width() const noexcept { return static_cast<int>(state_->info.image_width); }

int TJPEGDecoder::Height() const noexcept { return static_cast<int>(state_->info.image_height); }

void TJPEGDecoder::Start(TOutput output, int colours) {
    state_->Run([output, colours](j_decompress_ptr info) {
        info->scale_num = 1;
        info->scale_denom = 1;
        info->dct_method = JDCT_FLOAT;
        info->do_fancy_upsampling = TRUE;
        if (output == TOutput::Palette) {
            // Two-pass quantisation: the colours are chosen for this picture.
            info->out_color_space = JCS_RGB;
            info->quantize_colors = TRUE;
            info->desired_number_of_colors = colours;
        } else {
            info->out_color_space = JCS_EXT_BGR;
        }
        jpeg_start_decompress(info);
    });
}

std::vector<std::uint8_t> TJPEGDecoder::Palette() const {
    const jpeg_decompress_struct& info = state_->info;
    std::vector<std::uint8_t> palette;
    if (!info.quantize_colors) return palette;
    for (int i = 0; i < info.actual_number_of_colors; ++i) {
        palette.insert(palette.end(), {info.colormap[0][i], info.colormap[1][i], info.colormap[2][i]});
    }
    return palette;
}

void TJPEGDecoder::ReadRows(std::uint8_t* const* rows) {
    state_->Run([rows](j_decompress_ptr info) {
        while (info->output_scanline < info->output_height) {
            jpeg_read_scanlines(info, const_cast<JSAMPARRAY>(rows) + info->output_scanline,
                                info->output_height - info->output_scanline);
        }
        jpeg_finish_decompress(info);
    });
}
