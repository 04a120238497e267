/*
 * Turns one recipe line into a finished RGBA picture. The words are read in order and checked, the
 * colours parsed, and each pixel is then computed from its position, the two colours and the kind.
 * An unknown kind is noticed at the first pixel, which exists because both sizes must be positive.
 */
#include "tools/images/picture_recipe.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace {

struct Rgb {
    int r, g, b;
};

Rgb ParseColour(const std::string& hex) {
    if (hex.size() != 6) throw std::invalid_argument("colour must be RRGGBB: " + hex);
    const unsigned long v = std::stoul(hex, nullptr, 16);
    // FF8000 gives 255, 128, 0.
    return {int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF)};
}

// Blends linearly from a at t = 0 to b at t = 1, dropping fractions: 0 to 255 at 0.5 gives 127.
Rgb Mix(Rgb a, Rgb b, double t) {
    return {int(a.r + (b.r - a.r) * t), int(a.g + (b.g - a.g) * t), int(a.b + (b.b - a.b) * t)};
}

}  // namespace

std::optional<PictureRecipe> ParsePictureRecipe(const std::string& line) {
    std::istringstream in(line);
    PictureRecipe recipe;
    // A successful read never leaves the name empty, so its first character can be tested.
    if (!(in >> recipe.name) || recipe.name[0] == '#') return std::nullopt;
    int width = 0, height = 0;
    std::string kind, first, second;
    if (!(in >> width >> height >> kind >> first) || width <= 0 || height <= 0) {
        throw std::invalid_argument("bad recipe: " + line);
    }
    in >> second;
    const Rgb a = ParseColour(first);
    // The second colour is optional; white stands in when the line ends early.
    const Rgb b = second.empty() ? Rgb{255, 255, 255} : ParseColour(second);
    PngImage& image = recipe.image;
    image.width = width;
    image.height = height;
    // These two kinds need the alpha channel in the file; the others are opaque and go out as RGB.
    image.colourType = kind == "sprite" || kind == "panel" ? 6 : 2;
    image.rgba.resize(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // A single row would divide by zero.
            const double ty = height > 1 ? double(y) / (height - 1) : 0.0;
            Rgb c = Mix(a, b, ty);
            int alpha = 255;
            if (kind == "stripes") {
                // Bands change every 40 steps of x + y; even ones blend from 0 to 0.5 down the
                // picture, odd ones from 0.25 to 0.75.
                c = ((x + y) / 40) % 2 ? Mix(a, b, 0.25 + ty / 2) : Mix(a, b, ty / 2);
            } else if (kind == "title") {
                // At height 600 the band covers rows 364 to 436.
                if (std::abs(y - height * 2 / 3) < height / 16) c = Mix(b, Rgb{255, 255, 255}, 0.5);
            } else if (kind == "sprite") {
                // An upright ellipse with a 6-pixel soft edge.
                const double dx = (x - width / 2.0) / (width / 2.2), dy = (y - height / 2.0) / (height / 2.1);
                // The root is 1 on the ellipse, so this is roughly the depth inside it in pixels;
                // a depth of 3 gives alpha 127.
                const double edge = (1.0 - std::sqrt(dx * dx + dy * dy)) * std::min(width, height) / 2.0;
                alpha = edge <= 0 ? 0 : edge >= 6 ? 255 : int(edge / 6 * 255);
                c = Mix(a, b, 0.6 * ty);
            } else if (kind == "panel") {
                // A see-through panel with an opaque 3-pixel border in the second colour.
                const bool border = x < 3 || y < 3 || x >= width - 3 || y >= height - 3;
                c = border ? b : Mix(a, b, ty / 4);
                alpha = border ? 255 : 200;
            } else if (kind != "gradient") {
                throw std::invalid_argument("unknown kind: " + kind);
            }
            uint8_t* p = &image.rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            p[0] = uint8_t(c.r);
            p[1] = uint8_t(c.g);
            p[2] = uint8_t(c.b);
            p[3] = uint8_t(alpha);
        }
    }
    return recipe;
}
