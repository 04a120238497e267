#pragma once
// The two entry points of the image resource set: colour images and 8-bit maps.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "graphics/surface.h"

class CImageFileSet;

// Shows a message box with an empty caption and an OK button.
using ImageMessageFn = std::function<void(const std::string& text)>;

// The named entry as the container, else as plain PNG; a missing name shows
// "%s がオープンできません。" unless quiet.
std::unique_ptr<CSurface> LoadImageFile(CImageFileSet& set, std::string_view name, bool quiet,
                                        const ImageMessageFn& showMessage);
// The named entry as an 8-bit LZSS image; nothing is shown on failure.
std::unique_ptr<CSurface> Load256GFile(CImageFileSet& set, std::string_view name);
