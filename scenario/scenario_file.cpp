/*
 * Turns the raw bytes of a scenario file into a ScenarioImage in a fixed order: descramble, cut
 * off the marker, read the header, undo the transform on the rest, check the offsets, then split
 * labels from code. The header stays outside the transform because it names the tag and key that
 * undo it. The image is built apart and moved into the result last, so an error on the way leaves
 * the caller's image as it was.
 */
#include "scenario/scenario_file.h"

#include "resources/byte_reader.h"
#include "scenario/scenario_cipher.h"

namespace {

uint8_t RotateRight2(uint8_t b) { return uint8_t(b >> 2 | b << 6); }
uint8_t RotateLeft2(uint8_t b) { return uint8_t(b << 2 | b >> 6); }

}  // namespace

bool RestoreTransform(uint16_t tag, uint8_t key, std::span<uint8_t> bytes) {
    switch (tag) {
    case ISF_TAG_NOT:
        for (uint8_t& b : bytes) b = uint8_t(~b);
        return true;
    case ISF_TAG_ROR2:
        for (uint8_t& b : bytes) b = RotateRight2(b);
        return true;
    case ISF_TAG_XOR:
        for (uint8_t& b : bytes) b ^= key;
        return true;
    default:
        return false;
    }
}

// NOT and XOR undo themselves, so only the rotation needs its own inverse: a stored 0x01 is
// restored to 0x40, and rotating 0x40 left gives 0x01 again.
bool StoreTransform(uint16_t tag, uint8_t key, std::span<uint8_t> bytes) {
    if (tag == ISF_TAG_ROR2) {
        for (uint8_t& b : bytes) b = RotateLeft2(b);
        return true;
    }
    return RestoreTransform(tag, key, bytes);
}

ScenarioFileError ParseScenarioFile(std::vector<uint8_t> file, CScenarioCipher& cipher, std::string_view name,
                                    ScenarioImage& out) {
    if (file.size() < ISF_MIN_FILE_SIZE) return ScenarioFileError::TooShort;
    // Asked before Decode rewrites the bytes in place; the answer is needed afterwards to cut the
    // marker off the end.
    const bool enciphered = cipher.HasMarker(file.data(), file.size());
    if (!cipher.Decode(name, file.data(), file.size())) return ScenarioFileError::Refused;
    if (enciphered) file.resize(file.size() - CipherKey::MARKER_SIZE);
    // A 10- or 11-byte file reads the zero bytes after it as the rest of its header.
    if (file.size() < ISF_HEADER_SIZE) file.resize(ISF_HEADER_SIZE, 0);

    const uint32_t codeOffset = ReadLe32(&file[0]);
    const uint16_t tag = uint16_t(file[4] << 8 | file[5]);
    const uint8_t key = file[6];
    const uint32_t messageCount = ReadLe32(&file[8]);
    if (tag == ISF_TAG_DEBUG) return ScenarioFileError::DebugMode;
    if (!RestoreTransform(tag, key, std::span<uint8_t>(file).subspan(ISF_HEADER_SIZE)))
        return ScenarioFileError::UnknownTag;
    // The lower bound comes first so that the subtraction cannot wrap. An offset of 20 leaves 8
    // bytes, two labels; 22 would leave half an entry and is refused. An offset equal to the file
    // size is accepted and gives empty code.
    if (codeOffset < ISF_HEADER_SIZE || codeOffset > file.size() || (codeOffset - ISF_HEADER_SIZE) % 4 != 0 ||
        messageCount > ISF_MAX_MESSAGE_COUNT)
        return ScenarioFileError::BadHeader;

    ScenarioImage image;
    image.tag = tag;
    image.messageCount = messageCount;
    image.code.assign(file.begin() + codeOffset, file.end());
    const size_t labelCount = (codeOffset - ISF_HEADER_SIZE) / 4;
    image.labels.reserve(labelCount);
    for (size_t i = 0; i < labelCount; ++i) {
        const uint32_t offset = ReadLe32(&file[ISF_HEADER_SIZE + 4 * i]);
        // A label at the very end is allowed; running on from it is caught by Step.
        if (offset > image.code.size()) return ScenarioFileError::BadLabel;
        image.labels.push_back(offset);
    }
    out = std::move(image);
    return ScenarioFileError::None;
}
