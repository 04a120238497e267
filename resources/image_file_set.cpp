#include "resources/image_file_set.h"

#include <string>

ImageKind CImageFileSet::KindOfName(std::string_view name) {
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos) return ImageKind::Unknown;
    std::string ext(name.substr(dot + 1));
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (ext == "kkp") return ImageKind::Kkp;
    if (ext == "png") return ImageKind::Png;
    if (ext == "kkd") return ImageKind::Kkd;
    return ImageKind::Unknown;
}
