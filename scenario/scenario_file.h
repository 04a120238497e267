#pragma once
// A compiled scenario file: a 12-byte header (code offset H, transform tag
// stored high byte first, XOR key byte, reserved byte, message count), the
// label table up to H, the byte code, and for an enciphered file the marker.
// Everything from offset 12 on is stored in the form the tag names.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class CScenarioCipher;

enum IsfTag : uint16_t {
    ISF_TAG_NOT = 0x97D1,
    ISF_TAG_ROR2 = 0x9597,
    ISF_TAG_XOR = 0x89CE,
    ISF_TAG_DEBUG = 0x8DF7,
};

constexpr size_t ISF_HEADER_SIZE = 12;
constexpr size_t ISF_MIN_FILE_SIZE = 10;
// The read marks take one bit per message; a count beyond this would make one
// file claim up to 512 MB of them.
constexpr uint32_t ISF_MAX_MESSAGE_COUNT = 1u << 24;

enum class ScenarioFileError {
    None,
    TooShort,     // below 10 bytes
    Refused,      // the descrambler refused it
    DebugMode,    // ISF_TAG_DEBUG
    UnknownTag,
    BadHeader,    // code offset below 12, beyond the file, a label table not of whole entries,
                  // or a message count beyond ISF_MAX_MESSAGE_COUNT
    BadLabel,     // a label beyond the code
};

struct ScenarioImage {
    std::vector<uint8_t> code;
    std::vector<uint32_t> labels;  // offsets into code
    uint32_t messageCount = 0;
    uint16_t tag = 0;
};

// Restores the stored form of bytes (offset 12 on) in place; false for a tag
// that is not one of the three transforms.
bool RestoreTransform(uint16_t tag, uint8_t key, std::span<uint8_t> bytes);
// The writer's inverse.
bool StoreTransform(uint16_t tag, uint8_t key, std::span<uint8_t> bytes);

// Parses a whole file into out (untouched on failure). The file is taken by
// value because it is descrambled and restored in place.
ScenarioFileError ParseScenarioFile(std::vector<uint8_t> file, CScenarioCipher& cipher, std::string_view name,
                                    ScenarioImage& out);
