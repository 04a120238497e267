#pragma once
// Builds byte code in code, for unit tests and as the assembler's back end:
//   ScenarioBuilder b;
//   b.Add(0x41).W(3).Lit(5);          // set_var 3, 5
//   b.Mark("loop");
//   b.Add(0x04).Label("loop");        // goto loop
//   auto file = b.File({});
#include "tools/scenario/scenario_writer.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

class ScenarioBuilder {
public:
    class Instruction {
    public:
        Instruction& B(uint8_t v);
        Instruction& W(uint16_t v);
        Instruction& D(uint32_t v);
        // A value operand as it stands, or built from a number.
        Instruction& V(uint32_t raw);
        Instruction& Lit(int32_t number);
        Instruction& Var(int32_t variable);
        Instruction& Rand(int32_t below);
        Instruction& RandVar(int32_t variable);
        // Bytes as they stand (a name, string or line needs its own terminator).
        Instruction& Bytes(std::string_view bytes);
        // Bytes followed by a zero byte.
        Instruction& Str(std::string_view bytes);
        // A word operand that receives the label's number.
        Instruction& Label(const std::string& name);
        // Writes the length in the 3-byte form even below 128 (for tests of that form).
        Instruction& LongHeader();
        // Overrides the computed length byte(s) (for tests of bad lengths).
        Instruction& Length(uint32_t length);

    private:
        friend class ScenarioBuilder;
        uint8_t m_opcode = 0;
        std::string m_operands;
        std::vector<std::pair<size_t, std::string>> m_labelRefs;
        bool m_long = false;
        std::optional<uint32_t> m_length;
    };

    Instruction& Add(uint8_t opcode);
    // Defines a label at the current end of the code; labels are numbered in
    // the order they are marked (or reserved by LabelNumber).
    ScenarioBuilder& Mark(const std::string& name);
    // Raw bytes between instructions.
    ScenarioBuilder& Raw(std::string_view bytes);

    // The label's number, creating it when new.
    uint16_t LabelNumber(const std::string& name);
    // Code and label offsets; nullopt (with the reason in *problem) when a
    // referenced label is never marked or an instruction is over 32767 bytes.
    std::optional<std::vector<uint8_t>> Code(std::vector<uint32_t>& labels, std::string* problem) const;
    // The whole file; throws std::runtime_error on the problems Code reports.
    std::vector<uint8_t> File(const ScenarioFileOptions& options, const CScenarioCipher* cipher = nullptr) const;

private:
    struct Piece {
        bool isInstruction = false;
        Instruction instruction;
        std::string raw;
        std::string mark;
    };
    std::vector<Piece> m_pieces;
    std::map<std::string, uint16_t> m_labelNumbers;
    std::vector<std::string> m_labelOrder;
};

}  // namespace tools
