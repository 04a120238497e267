/*
 * Collects instructions, raw bytes and label marks as a list of pieces and turns them into byte
 * code. Operands are stored as bytes at once, but a label operand is only a placeholder until Code
 * fills in its number. Code lays the pieces out in the order they were added and notes the offset
 * of each mark, so a jump may name a label that is marked later. File wraps the result with
 * WriteScenarioFile.
 */
#include "tools/scenario/scenario_builder.h"

#include "scenario/instruction.h"
#include "scenario/value_operand.h"

#include <stdexcept>

namespace tools {

using Instr = ScenarioBuilder::Instruction;

Instr& Instr::B(uint8_t v) {
    m_operands.push_back(char(v));
    return *this;
}
// Low byte first, and D builds on this: W(0x1234) stores 34 12.
Instr& Instr::W(uint16_t v) {
    B(uint8_t(v));
    return B(uint8_t(v >> 8));
}
Instr& Instr::D(uint32_t v) {
    W(uint16_t(v));
    return W(uint16_t(v >> 16));
}
Instr& Instr::V(uint32_t raw) { return D(raw); }
Instr& Instr::Lit(int32_t number) { return V(MakeValueOperand(number)); }
Instr& Instr::Var(int32_t variable) { return V(MakeValueOperand(variable, true)); }
Instr& Instr::Rand(int32_t below) { return V(MakeValueOperand(below, false, true)); }
Instr& Instr::RandVar(int32_t variable) { return V(MakeValueOperand(variable, true, true)); }
Instr& Instr::Bytes(std::string_view bytes) {
    m_operands.append(bytes);
    return *this;
}
Instr& Instr::Str(std::string_view bytes) {
    Bytes(bytes);
    return B(0);
}
// Remembers where the operand stands and reserves two zero bytes there, which Code overwrites in
// its copy of the operands.
Instr& Instr::Label(const std::string& name) {
    m_labelRefs.emplace_back(m_operands.size(), name);
    return W(0);
}
Instr& Instr::LongHeader() {
    m_long = true;
    return *this;
}
Instr& Instr::Length(uint32_t length) {
    m_length = length;
    return *this;
}

// The reference points into m_pieces, so finish the chain before the next Add, Mark or Raw, which
// may move the vector's elements and leave it dangling.
Instr& ScenarioBuilder::Add(uint8_t opcode) {
    Piece p;
    p.isInstruction = true;
    p.instruction.m_opcode = opcode;
    m_pieces.push_back(std::move(p));
    return m_pieces.back().instruction;
}

ScenarioBuilder& ScenarioBuilder::Mark(const std::string& name) {
    LabelNumber(name);
    Piece p;
    p.mark = name;
    m_pieces.push_back(std::move(p));
    return *this;
}

ScenarioBuilder& ScenarioBuilder::Raw(std::string_view bytes) {
    Piece p;
    p.raw = bytes;
    m_pieces.push_back(std::move(p));
    return *this;
}

// A number is the label's index in m_labelOrder, and Code lists the offsets in that same order.
// emplace leaves a known name alone, so asking again gives the same number.
uint16_t ScenarioBuilder::LabelNumber(const std::string& name) {
    auto [it, added] = m_labelNumbers.emplace(name, uint16_t(m_labelOrder.size()));
    if (added) m_labelOrder.push_back(name);
    return it->second;
}

std::optional<std::vector<uint8_t>> ScenarioBuilder::Code(std::vector<uint32_t>& labels, std::string* problem) const {
    std::string code;
    std::map<std::string, uint32_t> offsets;
    for (const Piece& p : m_pieces) {
        // The offset is the size of the code before this piece. If a name is marked twice, the
        // later offset replaces the earlier.
        if (!p.mark.empty()) offsets[p.mark] = uint32_t(code.size());
        code += p.raw;
        if (!p.isInstruction) continue;
        const Instruction& in = p.instruction;
        std::string operands = in.m_operands;
        for (const auto& [at, name] : in.m_labelRefs) {
            auto found = m_labelNumbers.find(name);
            if (found == m_labelNumbers.end()) {
                if (problem) *problem = "label \"" + name + "\" is never defined";
                return std::nullopt;
            }
            const uint16_t number = found->second;
            operands[at] = char(number & 0xff);
            operands[at + 1] = char(number >> 8);
        }
        // Counts the longest header, 3 bytes, whichever form is written, so at most 32764 operand
        // bytes pass.
        if (operands.size() + 3 > 0x7fff) {
            if (problem) *problem = "an instruction longer than 32767 bytes";
            return std::nullopt;
        }
        if (in.m_long || in.m_length) {
            // The length includes the header: 4 operand bytes give 6 in the short form and 7 in
            // the long one. An explicit Length replaces this sum without being checked against the
            // operands.
            const uint32_t length = in.m_length.value_or(uint32_t(operands.size() + (in.m_long ? 3 : 2)));
            code.push_back(char(in.m_opcode));
            if (in.m_long || length >= 128) {
                // The top bit marks the 3-byte form and the other 15 bits hold the length, high
                // part first: 300 is 0x12c and becomes 81 2c.
                code.push_back(char(0x80 | ((length >> 8) & 0x7f)));
                code.push_back(char(length & 0xff));
            } else {
                code.push_back(char(length));
            }
        } else {
            AppendInstructionHeader(code, in.m_opcode, uint32_t(operands.size()));
        }
        code += operands;
    }
    labels.clear();
    for (const std::string& name : m_labelOrder) {
        auto it = offsets.find(name);
        // Reached when LabelNumber reserved a name that no Mark placed.
        if (it == offsets.end()) {
            if (problem) *problem = "label \"" + name + "\" is never defined";
            return std::nullopt;
        }
        labels.push_back(it->second);
    }
    return std::vector<uint8_t>(code.begin(), code.end());
}

std::vector<uint8_t> ScenarioBuilder::File(const ScenarioFileOptions& options, const CScenarioCipher* cipher) const {
    std::vector<uint32_t> labels;
    std::string problem;
    auto code = Code(labels, &problem);
    if (!code) throw std::runtime_error(problem);
    return WriteScenarioFile(*code, labels, options, cipher);
}

}  // namespace tools
