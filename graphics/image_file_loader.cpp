/*
 * Looks a named entry up in the image set, reads its bytes into memory and passes them to the
 * matching decoder; a failed read and undecodable data both come back as null.
 */
#include "graphics/image_file_loader.h"

#include <vector>

#include "graphics/image_reader.h"
#include "resources/image_file_set.h"

std::unique_ptr<CSurface> LoadImageFile(CImageFileSet& set, std::string_view name, bool quiet,
                                        const ImageMessageFn& showMessage) {
    // Only a failed Select shows the message; later failures are silent.
    if (!set.Select(name)) {
        if (!quiet && showMessage) showMessage(std::string(name) + " がオープンできません。");
        return nullptr;
    }
    set.Release();
    std::vector<uint8_t> data;
    if (!set.ReadImageData(name, data)) return nullptr;
    return CImageReader::LoadColourImage(data.data(), data.size());
}

std::unique_ptr<CSurface> Load256GFile(CImageFileSet& set, std::string_view name) {
    std::vector<uint8_t> data;
    if (!set.ReadImageData(name, data)) return nullptr;
    return CImageReader::Load256G(data.data(), data.size());
}
