/*
 * Keeps a grid of one byte per pixel that turns a point into an area number. The grid is allocated
 * by the first successful placement or by a fill, so a missing map and a map full of zeros are
 * different states. Images are copied in as they are, while Fill uses a surface as a stencil for
 * one number. Both clip to the grid before they write.
 */
#include "app/choice_map.h"

#include <algorithm>
#include <cstring>

#include "graphics/image_file_loader.h"
#include "graphics/surface.h"

namespace {

// A pixel read from the surface, 0 outside it or for a depth without pixels.
bool IsSet(const CSurface& s, int64_t column, int64_t row) {
    if (column < 0 || row < 0 || column >= s.Width() || row >= s.Height()) return false;
    const uint8_t* line = s.Row(int32_t(row));
    if (s.BitsPerPixel() == 8) return line[column] != 0;
    if (s.BitsPerPixel() == 32) {
        uint32_t pixel;
        // Copied out because a row of bytes gives no promise of 32-bit alignment.
        std::memcpy(&pixel, line + size_t(column) * 4, 4);
        return pixel != 0;
    }
    return false;
}

}  // namespace

void CChoiceMap::Make() {
    // An existing map is kept, so successive images and fills build up on one another.
    if (m_map.empty()) m_map.assign(size_t(WIDTH) * HEIGHT, 0);
}

// The swap gives the memory back, which clear() need not do, and leaves Exists() false.
void CChoiceMap::Free() { std::vector<uint8_t>().swap(m_map); }

int CChoiceMap::HitTest(int32_t x, int32_t y) const {
    if (m_map.empty() || x < 0 || y < 0 || x >= WIDTH || y >= HEIGHT) return -1;
    return m_map[size_t(y) * WIDTH + size_t(x)];
}

bool CChoiceMap::Load(CImageFileSet& images, const std::string& name, int32_t x, int32_t y) {
    if (x < 0 || x > WIDTH || y < 0 || y > HEIGHT) return false;
    std::string file = name;
    if (file.find('.') == std::string::npos) file += ".kkd";
    const auto image = Load256GFile(images, file);
    return image && Place(*image, x, y);
}

bool CChoiceMap::Place(const CSurface& image, int32_t x, int32_t y) {
    if (x < 0 || x > WIDTH || y < 0 || y > HEIGHT || image.BitsPerPixel() != 8) return false;
    Make();
    // At x = 700 an image 300 wide gives min(100, 300) = 100 bytes a row. At x = 800 it gives 0,
    // and the loop must then not run, since the index could lie past the end of the map.
    const size_t bytes = size_t(std::min(WIDTH - x, std::max(image.Width(), 0)));
    const int32_t rows = std::min(HEIGHT - y, std::max(image.Height(), 0));
    for (int32_t i = 0; i < rows && bytes > 0; ++i)
        std::memcpy(&m_map[size_t(y + i) * WIDTH + size_t(x)], image.Row(i), bytes);
    return true;
}

void CChoiceMap::Fill(const CSurface& surface, int32_t x, int32_t y, int32_t width, int32_t height, int32_t startX,
                      int32_t startY, uint8_t value, bool keepZero) {
    Make();
    // The map's own edges bound the writes, whatever the scenario asked for.
    const int64_t rowEnd = std::min<int64_t>(int64_t(y) + height, HEIGHT);
    // The sums are made in 64 bits so that large scenario values cannot overflow before they are
    // cut.
    const int64_t columnEnd = std::min<int64_t>(int64_t(x) + width, WIDTH);
    for (int64_t r = std::max<int64_t>(startY, 0); r < rowEnd; ++r) {
        uint8_t* line = &m_map[size_t(r) * WIDTH];
        for (int64_t c = std::max<int64_t>(startX, 0); c < columnEnd; ++c) {
            // Only the row is taken relative to the start: with startX 100 and startY 50, map
            // pixel (100, 50) reads column 100 of surface row 0.
            if (IsSet(surface, c, r - startY)) line[c] = value;
            else if (!keepZero) line[c] = 0;
        }
    }
}
