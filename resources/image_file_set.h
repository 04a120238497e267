#pragma once
// The image resource set. The decoders live in graphics/ and work over this
// object (functions taking a CImageFileSet&), since resources never depend on
// graphics; this side offers the set's lookups and reads.
#include "resources/file_set.h"

#include <cstdint>
#include <string_view>
#include <vector>

// Image kinds told apart by name: the container, plain PNG and the 8-bit LZSS format.
enum class ImageKind { Unknown, Kkp, Png, Kkd };

class CImageFileSet : public CFileSet {
public:
    // The kind that the name's extension asks for (Unknown without one).
    static ImageKind KindOfName(std::string_view name);
    // The whole entry, for the colour-image readers (false when missing or short).
    bool ReadImageData(std::string_view name, std::vector<uint8_t>& out) { return ReadWholeEntry(name, out); }
};
