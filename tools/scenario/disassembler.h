#pragma once
// The disassembler: a scenario file or image back to the assembler's text form.
// Whatever the text form cannot say exactly (unknown opcodes, lengths in the
// 3-byte form below 128, operands that do not fill their instruction) is
// written as .bytes, so assembling the text gives the same code.
#include "scenario/scenario_file.h"

#include <string>

namespace tools {

std::string DisassembleScenario(const ScenarioImage& image, uint8_t xorKey = 0x5a);

}  // namespace tools
