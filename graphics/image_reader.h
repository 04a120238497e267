#pragma once
// Turns image files held in memory into new surfaces: the scrambled-PNG
// container, plain PNG and the 8-bit LZSS image. Every reader takes the data
// with its size, bounds every offset and length, and gives null on bad data.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "graphics/surface.h"

class ByteReader;

class CImageReader {
public:
    virtual ~CImageReader() = default;

    // A colour image: the container, else a plain PNG, so a PNG loads under any name.
    static std::unique_ptr<CSurface> LoadColourImage(const uint8_t* data, size_t size);
    static std::unique_ptr<CSurface> LoadKkp(const uint8_t* data, size_t size);
    // The key becomes keyField XOR signature (written back into keyField); the
    // payload is XORed with it. The same call scrambles a PNG into a payload.
    static void Descramble(uint8_t* keyField, const uint8_t* signature, uint8_t* payload, size_t length);
    static std::unique_ptr<CSurface> LoadPng(const uint8_t* data, size_t size);

    enum TypeTag { TAG_256G = 0, TAG_FULL = 2, TAG_OTHER = -1 };
    // Reads the 4 inverted tag bytes at the reader's position; "HIGH" counts as other.
    static int ReadTypeTag(ByteReader& file);
    static std::unique_ptr<CSurface> Load256G(const uint8_t* data, size_t size);
    // The rest of the file after the tag.
    static std::unique_ptr<CSurface> ReadLzss256(ByteReader& file);
};
