#pragma once
// The 800x600 choice map: one byte a client pixel naming the click area that
// pixel belongs to, loaded from an 8-bit image or painted from a stage slot.
#include <cstdint>
#include <string>
#include <vector>

class CImageFileSet;
class CSurface;

class CChoiceMap {
public:
    static constexpr int32_t WIDTH = 800;
    static constexpr int32_t HEIGHT = 600;

    // Copies an 8-bit image (".kkd" added to a name without extension) into the
    // map with its top-left corner at (x, y), cut at the map's edges; false for
    // a corner outside 0..800 x 0..600 or an image that cannot be read, and the
    // map stays as it was.
    bool Load(CImageFileSet& images, const std::string& name, int32_t x, int32_t y);
    // The same from a surface already read.
    bool Place(const CSurface& image, int32_t x, int32_t y);
    // Paints value over the map rows from startY and columns from startX, up to
    // (x + width, y + height), wherever the surface's pixel at column c of row
    // r - startY is not zero; zero pixels write 0, or nothing with keepZero.
    // Pixels outside the surface count as zero, and only 8- and 32-bit surfaces
    // have pixels at all.
    void Fill(const CSurface& surface, int32_t x, int32_t y, int32_t width, int32_t height, int32_t startX,
              int32_t startY, uint8_t value, bool keepZero);
    void Free();
    bool Exists() const { return !m_map.empty(); }
    // The byte at a client point; -1 outside 0..799 x 0..599 or without a map.
    int HitTest(int32_t x, int32_t y) const;

private:
    void Make();
    std::vector<uint8_t> m_map;
};
