/*
 * Encodes a picture with libpng into a byte vector. WritePng registers Append as the output
 * callback, writes the header chunks, converts the RGBA pixels into rows of the chosen colour type
 * and depth, and hands over all rows at once. Having every row in memory lets png_write_image make
 * the several passes an interlaced file needs.
 */
#include "tools/images/png_writer.h"

#include <png.h>

#include <stdexcept>

namespace {

// The io pointer is the output vector given to png_set_write_fn.
void Append(png_structp png, png_bytep data, size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

// Nothing is buffered here, but passing null would make libpng use its stdio flush on a pointer
// that is no FILE.
void Flush(png_structp) {}

// Samples per pixel; a palette pixel is one index.
int Channels(int colourType) {
    switch (colourType) {
        case 0: case 3: return 1;
        case 4: return 2;
        case 2: return 3;
        default: return 4;
    }
}

// One sample of pixel p in the layout of the colour type.
void PutSample(std::vector<uint8_t>& row, int bitDepth, uint8_t v) {
    row.push_back(v);
    if (bitDepth == 16) row.push_back(v);  // v * 257, big-endian
}

}  // namespace

PngImage SolidPng(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int colourType) {
    PngImage image{width, height, {}, colourType};
    for (int i = 0; i < width * height; ++i) image.rgba.insert(image.rgba.end(), {r, g, b, a});
    return image;
}

std::vector<uint8_t> WritePng(const PngImage& image) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so this must be set before the calls below.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("png write failed");
    }
    png_set_write_fn(png, &out, Append, Flush);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), image.bitDepth, image.colourType,
                 image.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (image.colourType == 3) {
        png_color ramp[256];
        // Equal components make index i show as grey i.
        for (int i = 0; i < 256; ++i) ramp[i] = {png_byte(i), png_byte(i), png_byte(i)};
        png_set_PLTE(png, info, ramp, 256);
    }
    // The header and palette chunks must precede the pixel data.
    png_write_info(png, info);
    const int channels = Channels(image.colourType);
    std::vector<std::vector<uint8_t>> rows(size_t(image.height));
    for (int y = 0; y < image.height; ++y) {
        auto& row = rows[size_t(y)];
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
            if (channels <= 2) {
                PutSample(row, image.bitDepth, p[0]);
                if (channels == 2) PutSample(row, image.bitDepth, p[3]);
            } else {
                // With three channels the loop stops before alpha, which is dropped.
                for (int c = 0; c < channels; ++c) PutSample(row, image.bitDepth, p[c]);
            }
        }
    }
    std::vector<png_bytep> pointers;
    // Taken once the rows are complete, since a growing row may move its buffer and leave the
    // pointer stale.
    for (auto& row : rows) pointers.push_back(row.data());
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}
