/*
 * Builds the scenario file in one zero-filled buffer, sized up front from the label count and the
 * code length. The transform then covers labels and code but leaves the header readable, and the
 * optional encipherment comes last, over the finished file.
 */
#include "tools/scenario/scenario_writer.h"

#include "resources/byte_reader.h"
#include "scenario/scenario_cipher.h"

namespace tools {

std::vector<uint8_t> WriteScenarioFile(const std::vector<uint8_t>& code, const std::vector<uint32_t>& labels,
                                       const ScenarioFileOptions& options, const CScenarioCipher* cipher) {
    const size_t codeOffset = ISF_HEADER_SIZE + 4 * labels.size();
    std::vector<uint8_t> file(codeOffset + code.size());
    WriteLe32(&file[0], uint32_t(codeOffset));
    // The tag goes in high byte first, unlike the little-endian fields around it: 0x1234 is stored
    // as 12 34.
    file[4] = uint8_t(options.tag >> 8);
    file[5] = uint8_t(options.tag);
    file[6] = options.key;
    WriteLe32(&file[8], options.messageCount);
    for (size_t i = 0; i < labels.size(); ++i) WriteLe32(&file[ISF_HEADER_SIZE + 4 * i], labels[i]);
    std::copy(code.begin(), code.end(), file.begin() + std::ptrdiff_t(codeOffset));
    // A debug or unknown tag is written as it stands, so tests can make refused files.
    StoreTransform(options.tag, options.key, std::span<uint8_t>(file).subspan(ISF_HEADER_SIZE));
    if (options.encipher) file = (cipher ? *cipher : theScenarioCipher).Encipher(std::move(file));
    return file;
}

}  // namespace tools
