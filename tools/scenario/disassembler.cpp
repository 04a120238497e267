/*
 * Turns a decoded scenario image back into the assembler's text form, aiming at text that
 * assembles to the same bytes. It writes the directives first, then walks the code one instruction
 * at a time, printing label lines at their offsets. Each instruction is decoded by its table entry
 * and printed as a command; where a step finds that the text could not express it exactly, the
 * bytes go out through .bytes instead. Single operands have their own fallbacks, raw(...) for
 * values and bytes(...) for texts.
 */
#include "tools/scenario/disassembler.h"

#include "scenario/command_table.h"
#include "scenario/instruction.h"
#include "scenario/operand_decoder.h"
#include "scenario/value_operand.h"
#include "tools/scenario/message_text.h"

#include <cstdio>
#include <map>
#include <set>
#include <optional>

namespace tools {

namespace {

// At least two digits are written, and more when the number needs them: 5 gives 0x05 and 300 gives
// 0x12c.
std::string Hex(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%02x", v);
    return buf;
}

std::string ValueText(uint32_t raw) {
    const ValueOperand v = SplitValueOperand(raw);
    // Rebuilds the operand from its parts and compares. Bits that the number and the two flags
    // cannot express would be lost in the readable form, so such a value is printed as raw(...).
    if (MakeValueOperand(v.number, v.variable, v.random) != raw) return "raw(" + Hex(raw) + ")";
    const std::string n = (v.variable ? "$" : "") + std::to_string(v.number);
    return v.random ? "rand(" + n + ")" : n;
}

std::string BytesText(std::string_view bytes) {
    std::string out = "bytes(";
    for (size_t i = 0; i < bytes.size(); ++i) out += (i ? ", " : "") + Hex(uint8_t(bytes[i]));
    return out + ")";
}

// A literal; backslashes are doubled unless the text already carries the
// message form's own escapes.
std::string Quote(const std::string& utf8, bool escapeBackslash = true) {
    std::string out = "\"";
    for (char c : utf8) {
        // Pass false for escapeBackslash only with DecodeMessage output; doubling its backslashes
        // would change the meaning of its escapes.
        if (c == '"' || (c == '\\' && escapeBackslash)) out.push_back('\\');
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (uint8_t(c) < 0x20) out += "\\x" + Hex(uint8_t(c)).substr(2);
        else out.push_back(c);
    }
    return out + "\"";
}

// A string operand as a literal when it converts back exactly.
std::optional<std::string> StringText(const std::string& sjis) {
    if (sjis.find('\0') != std::string::npos) return std::nullopt;
    const std::string utf8 = FromGameText(sjis);
    // Tests the round trip, because a byte sequence without an exact UTF-8 counterpart would come
    // back different. The caller then prints bytes(...).
    if (ToGameText(utf8) != sjis) return std::nullopt;
    return Quote(utf8);
}

class Printer {
public:
    std::string Label(uint32_t number) const {
        // A number within the label table prints as a name such as L5. Any other prints as #5,
        // which the assembler writes unchanged without needing a definition.
        return m_labelNames.count(number) ? "L" + std::to_string(number) : "#" + std::to_string(number);
    }
    void KnowLabels(size_t count) {
        for (size_t i = 0; i < count; ++i) m_labelNames.insert(uint32_t(i));
    }

    // One operand in the text form; nullopt when it cannot be said exactly.
    std::optional<std::string> Operand(const DecodedOperand& op) const {
        switch (op.kind) {
        case 'b':
        case 'd': return std::to_string(op.number);
        case 'w': return std::to_string(op.number);
        case 'L': return Label(op.number);
        case 'v': return ValueText(op.number);
        case 't': return BytesText(op.text);
        case 'n':
        case 's':
        case 'l':
        case 'p': {
            auto text = StringText(op.text);
            return text ? *text : BytesText(op.text);
        }
        case 'm': {
            // The text form leaves out the message's ending zero; the assembler writes it back.
            auto m = op.text.empty() || op.text.back() != '\0'
                         ? std::nullopt
                         : DecodeMessage(std::string_view(op.text).substr(0, op.text.size() - 1));
            return m ? Quote(*m, false) : BytesText(op.text);
        }
        default: return std::nullopt;
        }
    }

private:
    std::set<uint32_t> m_labelNames;
};

std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? ", " : "") + parts[i];
    return out;
}

const char* COMPARE_OPS[] = {"=", "<", "<=", ">", ">=", "<>"};

// The operand list of a command in the assembler's syntax, or nullopt.
std::optional<std::string> Operands(const CommandInfo& info, const std::vector<DecodedOperand>& ops, const Printer& p) {
    std::vector<std::string> parts;
    const std::string_view shape = info.shape;
    if (shape == "@calc") {
        parts.push_back(std::to_string(ops[0].number));
        // After the target variable the operands come in pairs, with the end byte last. Six
        // operands give pairs at k = 1 and 3, and k = 5 stops. The space after the operator
        // matters: it makes the assembler read a leading "- 3" as a subtraction and not as the
        // number -3.
        for (size_t k = 1; k + 1 < ops.size(); k += 2) parts.push_back(std::string(1, "+-*/%"[ops[k].number]) + " " + ValueText(ops[k + 1].number));
        if (ops.back().number != 0xff) return std::nullopt;
        return Join(parts);
    }
    if (shape == "@cmp") {
        size_t k = 0;
        // Each round takes four operands: left value, operator code, right value and action.
        // Action 2 means that another comparison follows; the others end the list.
        while (k + 3 < ops.size()) {
            const uint32_t op = ops[k + 1].number;
            // Code 4 prints as >=, while a code outside the table, such as 9, prints as ?9, which
            // the assembler reads back by number.
            const std::string opText = op < 6 ? COMPARE_OPS[op] : "?" + std::to_string(op);
            parts.push_back(ValueText(ops[k].number) + " " + opText + " " + ValueText(ops[k + 2].number));
            const uint32_t action = ops[k + 3].number;
            k += 4;
            if (action == 0 && k < ops.size()) {
                parts.push_back("goto " + p.Label(ops[k].number));
                return Join(parts);
            }
            if (action == 1 && k + 1 < ops.size()) {
                parts.push_back("set $" + std::to_string(ops[k].number) + " = " + ValueText(ops[k + 1].number));
                return Join(parts);
            }
            if (action == 255) {
                parts.push_back("next");
                return Join(parts);
            }
            if (action != 2) return std::nullopt;
        }
        return std::nullopt;
    }
    for (size_t k = 0; k < ops.size(); ++k) {
        // Counts that the text form derives from the list that follows.
        if ((shape == "@on" && k == 1) || (shape == "@prefix" && k == 1) || (shape == "@save" && ops[0].number == 8 && k == 2))
            continue;
        auto text = p.Operand(ops[k]);
        if (!text) return std::nullopt;
        parts.push_back(*text);
    }
    return Join(parts);
}

}  // namespace

// xorKey comes from the caller and is written only for the xor tag, the one case where a .key line
// is printed.
std::string DisassembleScenario(const ScenarioImage& image, uint8_t xorKey) {
    std::string out;
    switch (image.tag) {
    case ISF_TAG_NOT: out += ".tag not\n"; break;
    case ISF_TAG_ROR2: out += ".tag ror2\n"; break;
    case ISF_TAG_XOR: out += ".tag xor\n.key " + Hex(xorKey) + "\n"; break;
    default: out += ".tag " + Hex(image.tag) + "\n"; break;
    }
    // Written even when the assembler's default would give the same count, since the stored count
    // need not match the messages in the code.
    out += ".messages " + std::to_string(image.messageCount) + "\n";

    // Maps a code offset to the label numbers that stand there, as several labels may share one
    // offset. The map's order also gives the next label after a position.
    std::map<uint32_t, std::vector<size_t>> labelsAt;
    for (size_t i = 0; i < image.labels.size(); ++i) labelsAt[image.labels[i]].push_back(i);
    Printer printer;
    printer.KnowLabels(image.labels.size());
    if (!image.labels.empty()) {
        // Label numbers follow this order, whatever order the labels stand in.
        out += ".labels";
        for (size_t i = 0; i < image.labels.size(); ++i) out += (i ? ", L" : " L") + std::to_string(i);
        out += "\n";
    }

    const std::span<const uint8_t> code(image.code);
    size_t pos = 0;
    auto nextLabelAfter = [&](size_t at) {
        auto it = labelsAt.upper_bound(uint32_t(at));
        return it == labelsAt.end() ? code.size() : size_t(it->first);
    };
    auto rawLine = [&](size_t from, size_t to) {
        std::string line = "    .bytes ";
        for (size_t i = from; i < to; ++i) line += (i > from ? ", " : "") + Hex(code[i]);
        out += line + "\n";
    };
    // The loop includes the position just past the last byte, so labels at the very end of the
    // code are still printed.
    while (pos <= code.size()) {
        if (auto it = labelsAt.find(uint32_t(pos)); it != labelsAt.end())
            for (size_t n : it->second) out += "L" + std::to_string(n) + ":\n";
        if (pos == code.size()) break;
        const size_t limit = nextLabelAfter(pos);
        auto header = ReadInstructionHeader(code, pos);
        const CommandInfo* info = header ? FindCommand(header->opcode) : nullptr;
        std::optional<std::string> text;
        // An instruction that runs past the next label cannot be one command, since the label line
        // has to stand inside it. A header that is not two bytes long is accepted only from a
        // length of 128 up; the command text could not record such a header on a shorter
        // instruction.
        if (header && info && pos + header->length <= limit &&
            (header->headerSize == 2 || header->length >= 128)) {
            OperandReader reader(code.subspan(pos + header->headerSize, header->length - header->headerSize));
            std::vector<DecodedOperand> ops;
            // Leftover bytes after the last operand would vanish from the text, so the operands
            // must use up the instruction completely.
            if (DecodeOperands(*info, reader, ops) && reader.Remaining() == 0) {
                auto operands = Operands(*info, ops, printer);
                if (operands) text = "    " + std::string(info->mnemonic) + (operands->empty() ? "" : " " + *operands);
            }
        }
        if (text) {
            out += *text + "\n";
            pos += header->length;
        } else {
            // If the header could be read and the instruction fits before the label, only this
            // instruction becomes raw and decoding resumes right after it. Otherwise everything up
            // to the next label does, as there is no known boundary before it.
            const size_t end = header && pos + header->length <= limit ? pos + header->length : limit;
            rawLine(pos, end);
            pos = end;
        }
    }
    return out;
}

}  // namespace tools
