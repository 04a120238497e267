#pragma once
// Pictures drawn from a line of a recipe file, for the demo game:
//   NAME WIDTH HEIGHT KIND RRGGBB [RRGGBB]
// KIND is gradient (top to bottom), stripes (diagonal bands), title (gradient with a
// bright band), sprite (a soft-edged figure on transparency) or panel (see-through
// with an opaque border).
#include <optional>
#include <string>

#include "tools/images/png_writer.h"

struct PictureRecipe {
    std::string name;
    PngImage image;
};

// Nullopt for a blank or comment line; throws std::invalid_argument on a bad one.
std::optional<PictureRecipe> ParsePictureRecipe(const std::string& line);
