// The choice map over any 8-bit image file: placed at any corner and painted
// from at any rectangle and start, it never writes or reads outside the map
// or the image.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "app/choice_map.h"
#include "graphics/image_reader.h"

namespace {

constexpr size_t HEADER_VALUES = 9;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int32_t v[HEADER_VALUES] = {};
    const size_t header = sizeof v;
    std::memcpy(v, data, size < header ? size : header);
    if (size < header) return 0;
    const auto image = CImageReader::Load256G(data + header, size - header);
    if (!image) return 0;
    CChoiceMap map;
    map.Place(*image, v[0], v[1]);
    map.Fill(*image, v[2], v[3], v[4], v[5], v[6], v[7], uint8_t(v[8]), (v[8] & 0x100) != 0);
    volatile int sum = map.HitTest(0, 0) + map.HitTest(799, 599);
    (void)sum;
    return 0;
}
