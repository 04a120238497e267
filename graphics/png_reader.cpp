#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include "graphics/image_reader.h"

namespace {

struct PngCursor {
    const uint8_t* p;
    size_t left;
};

// What the decode builds, kept off the stack frame that calls setjmp.
struct PngDecode {
    PngCursor cursor;
    std::unique_ptr<CSurface> surface;
    std::vector<png_bytep> rows;
    bool ok = false;
};

[[noreturn]] void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}

// A read past the end of the data is an error, not a read of whatever follows.
void PngReadCallback(png_structp png, png_bytep out, size_t n) {
    auto* cursor = static_cast<PngCursor*>(png_get_io_ptr(png));
    if (n > cursor->left) png_error(png, "truncated");
    std::memcpy(out, cursor->p, n);
    cursor->p += n;
    cursor->left -= n;
}

// Reads into state->surface; false when the image is one we do not take.
bool Decode(png_structp png, png_infop info, PngDecode* state) {
    png_set_user_limits(png, SURFACE_MAX_SIDE, SURFACE_MAX_SIDE);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int colourType = png_get_color_type(png, info);
    if (colourType == PNG_COLOR_TYPE_PALETTE) return false;
    const bool alpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0;
    if (!alpha) png_set_filler(png, 6, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Grey and 16-bit images would not give 4 bytes per pixel; they are refused.
    if (png_get_rowbytes(png, info) != size_t(width) * 4) return false;

    state->surface = std::make_unique<CSurface>();
    CSurface& s = *state->surface;
    if (!s.Create32Bit(int32_t(width), int32_t(height), true)) return false;
    state->rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) state->rows[y] = s.Row(int32_t(y));
    png_read_image(png, state->rows.data());
    png_read_end(png, nullptr);

    if (!alpha) {
        s.SetHasAlphaFlag(false);
        return true;
    }
    if (!s.CreateAlphaPlane(s.Width(), s.Height(), false)) return false;
    uint8_t* a = s.AlphaPlane();
    for (int32_t y = 0; y < s.Height(); ++y) {
        const uint8_t* row = s.Row(y);
        for (int32_t x = 0; x < s.Width(); ++x) *a++ = row[size_t(x) * 4 + 3];
    }
    return true;
}

}  // namespace

std::unique_ptr<CSurface> CImageReader::LoadPng(const uint8_t* data, size_t size) {
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) return nullptr;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (!png) return nullptr;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return nullptr;
    }
    const auto state = std::make_unique<PngDecode>();
    state->cursor = {data, size};
    png_set_read_fn(png, &state->cursor, PngReadCallback);
#ifdef TM_FUZZ_BUILD
    // A mutated file would mostly die at its first checksum; the fuzzer is here for what lies behind it.
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
    if (setjmp(png_jmpbuf(png)) == 0) state->ok = Decode(png, info, state.get());
    png_destroy_read_struct(&png, &info, nullptr);
    return state->ok ? std::move(state->surface) : nullptr;
}
