#pragma once
// Writes a compiled scenario file: header, label table, code, the named
// transform from offset 12 on and, on request, the descrambler's encipherment.
#include "scenario/scenario_file.h"

#include <cstdint>
#include <vector>

class CScenarioCipher;

namespace tools {

struct ScenarioFileOptions {
    uint16_t tag = ISF_TAG_XOR;
    uint8_t key = 0x5a;
    uint32_t messageCount = 0;
    bool encipher = false;
};

// The cipher defaults to the engine's own instance (built-in key or key file).
std::vector<uint8_t> WriteScenarioFile(const std::vector<uint8_t>& code, const std::vector<uint32_t>& labels,
                                       const ScenarioFileOptions& options, const CScenarioCipher* cipher = nullptr);

}  // namespace tools
