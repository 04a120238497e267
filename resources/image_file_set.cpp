/*
 * Tells image formats apart by name alone, without opening the entry.
 */
#include "resources/image_file_set.h"

#include "platform/files/ascii_case.h"

#include <string>

ImageKind CImageFileSet::KindOfName(std::string_view name) {
    // The last dot decides: "BG01.kkd.PNG" folds to "png" and gives Png.
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos) return ImageKind::Unknown;
    const std::string ext = platform::FoldAsciiCase(name.substr(dot + 1));
    if (ext == "kkp") return ImageKind::Kkp;
    if (ext == "png") return ImageKind::Png;
    if (ext == "kkd") return ImageKind::Kkd;
    return ImageKind::Unknown;
}
