#pragma once
// The scenario assembler: a readable text form of the byte code.
//
//   ; a comment
//   .tag xor              ; not | ror2 | xor | debug | a number
//   .key 0x5a             ; the XOR transform's key byte
//   .messages 12          ; message count (default: highest numbered message + 1)
//   .encrypt              ; encipher with the descrambler's key
//   start:                ; a label
//       set_var_count 20
//       set_var 3, rand($2)
//       calc_var 4, + $3, * 2, - 1
//       if_compare $4 >= 10, $4 < 20, goto start
//       numbered_message 0, 0, "こんにちは{wait}{nl}{voice A001}……"
//       .bytes 0x64, 0x02    ; raw code bytes
//   .labels a, b, c       ; numbers labels in this order (else: order of definition)
//   .expect $4 = 14       ; what variable 4 holds when the run has ended
//   .expect $20..24 = 9   ; ... variables 20 to 24, each
//   .expect flag 6 = 0    ; flag 6 clear (1: set); flag 10..17 = 1 for a range
//
// Expectations are for tests: they are returned with their line numbers and
// never reach the code.
//
// Mnemonics and operand shapes come from the command table. Values: 5, -3,
// 0x10, $12 (variable), rand(6), rand($12), raw(0x80000003). Labels: a name or
// #N for a label number as it stands. Strings are UTF-8 in double quotes and
// become Shift-JIS; message texts take the control codes of message_text.h;
// bytes(1, 2, 3) gives raw bytes for any text operand.
#include "tools/scenario/scenario_writer.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

// What a test checks once the scenario has run: variables or flags first..last each hold value.
struct ScenarioExpectation {
    enum class Target { Variable, Flag };
    Target target = Target::Variable;
    uint32_t first = 0;
    uint32_t last = 0;
    int32_t value = 0;
    int line = 0;
};

struct AssembledScenario {
    std::vector<uint8_t> code;
    std::vector<uint32_t> labels;
    ScenarioFileOptions options;
    std::vector<ScenarioExpectation> expectations;
};

// Nullopt with "line N: reason" messages in *errors.
std::optional<AssembledScenario> AssembleScenario(std::string_view source, std::vector<std::string>* errors);
// The whole file, ready for the scenario set.
std::optional<std::vector<uint8_t>> AssembleScenarioFile(std::string_view source, std::vector<std::string>* errors,
                                                         const CScenarioCipher* cipher = nullptr);

}  // namespace tools
