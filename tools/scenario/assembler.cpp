/*
 * Turns scenario source text into byte code, label offsets, file options and test expectations.
 * Each line is stripped of its comment, may define a label, and then goes either to a directive
 * handler or to a command handler that picks operand encoders by the shape in the command table.
 * Instructions collect in a ScenarioBuilder, and the code is taken from it only at the end,
 * because a label may be used before it is defined. Errors are thrown as Failure and caught once
 * per line, so one run reports the problems of many lines.
 */
#include "tools/scenario/assembler.h"

#include "scenario/command_table.h"
#include "scenario/value_operand.h"
#include "tools/scenario/message_text.h"
#include "tools/scenario/scenario_builder.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <stdexcept>

namespace tools {

namespace {

// Carries the reason for an error from any depth of parsing up to AssembleScenario, which adds the
// line number and goes on with the next line.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& why) { throw Failure(why); }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool IsIdentChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

// The line without its comment (a ';' outside quotes).
std::string_view StripComment(std::string_view line) {
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        // Skipping the character after a backslash keeps \" from ending the string, so in "a\";b"
        // the semicolon is text and not a comment.
        if (line[i] == '\\' && quoted) ++i;
        else if (line[i] == '"') quoted = !quoted;
        else if (line[i] == ';' && !quoted) return line.substr(0, i);
    }
    return line;
}

// Operands separated by commas outside quotes and parentheses.
std::vector<std::string_view> SplitOperands(std::string_view s) {
    std::vector<std::string_view> out;
    s = Trim(s);
    // Blank input means no operands at all, but a trailing comma does count: "a," gives "a" and an
    // empty operand, which the caller then has to accept or reject.
    if (s.empty()) return out;
    bool quoted = false;
    // Depth keeps the commas of bytes(1, 2) inside one operand. Parentheses within quotes are not
    // counted.
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (quoted) {
            if (c == '\\') ++i;
            else if (c == '"') quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c == ',' && depth == 0) {
            out.push_back(Trim(s.substr(start, i - start)));
            start = i + 1;
        }
    }
    if (quoted) Fail("a string without its closing quote");
    out.push_back(Trim(s.substr(start)));
    return out;
}

// Reads a whole decimal or 0x number with an optional minus sign and checks it against lo..hi,
// both included. The sign is taken off before the prefix is looked for, so "-0x10" gives -16.
// Anything left over after the digits is an error, as in "12a".
long long Integer(std::string_view s, long long lo, long long hi) {
    s = Trim(s);
    std::string_view digits = s;
    bool negative = false;
    if (!digits.empty() && digits.front() == '-') {
        negative = true;
        digits.remove_prefix(1);
    }
    int base = 10;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    }
    long long v = 0;
    // from_chars neither skips spaces nor knows the 0x prefix, which is why both are removed
    // above. It reports a number too big for long long through ec.
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v, base);
    if (digits.empty() || ec != std::errc() || p != digits.data() + digits.size()) Fail("\"" + std::string(s) + "\" is not a number");
    if (negative) v = -v;
    if (v < lo || v > hi) Fail(std::string(s) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
    return v;
}

// Encodes one value operand. raw(...) is tested first and bypasses MakeValueOperand, so any 32-bit
// pattern can be written; the other forms pass their number and the variable and random flags to
// it. "rand($12)" becomes number 12 with both flags set.
uint32_t Value(std::string_view s) {
    s = Trim(s);
    auto number = [](std::string_view n) { return int32_t(Integer(n, VALUE_MIN, VALUE_MAX)); };
    if (s.starts_with("raw(") && s.ends_with(")")) return uint32_t(Integer(s.substr(4, s.size() - 5), 0, 0xffffffffLL));
    if (s.starts_with("rand(") && s.ends_with(")")) {
        std::string_view inner = Trim(s.substr(5, s.size() - 6));
        if (inner.starts_with("$")) return MakeValueOperand(number(inner.substr(1)), true, true);
        return MakeValueOperand(number(inner), false, true);
    }
    if (s.starts_with("$")) return MakeValueOperand(number(s.substr(1)), true);
    return MakeValueOperand(number(s));
}

// The $ is optional because the operand is a plain 16-bit number either way: "set_var 3" and
// "set_var $3" give the same word.
uint16_t WordNumber(std::string_view s) {
    s = Trim(s);
    if (s.starts_with("$")) s.remove_prefix(1);
    return uint16_t(Integer(s, 0, 0xffff));
}

// The bytes of a string literal (with \" \\ \n \r \t \xHH escapes), still UTF-8.
std::string Literal(std::string_view s) {
    s = Trim(s);
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') Fail("a string in double quotes is needed, not " + std::string(s));
    s = s.substr(1, s.size() - 2);
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out.push_back(s[i]);
            continue;
        }
        const char e = s[++i];
        switch (e) {
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'x':
            // i stands on the x here, so both i + 1 and i + 2 must still lie inside the string.
            if (i + 2 >= s.size()) Fail("\\x needs two hex digits");
            out.push_back(char(Integer("0x" + std::string(s.substr(i + 1, 2)), 0, 255)));
            i += 2;
            break;
        case '"': out.push_back('"'); break;
        // Brace escapes belong to the message form; keep them for it.
        default:
            // The backslash stays in front of any other character, a second backslash included, so
            // that the next stage can tell an escaped character from a control one. PlainLiteral
            // removes it for ordinary texts, while message texts go to EncodeMessage with it in
            // place.
            out.push_back('\\');
            out.push_back(e);
            break;
        }
    }
    return out;
}

bool IsBytes(std::string_view s) { return Trim(s).starts_with("bytes("); }

// Expects text that IsBytes has accepted, since it skips the six characters of "bytes(" unchecked.
// Empty items are dropped, so bytes() gives an empty string. Negative items are stored as their
// low byte: -1 becomes 0xff.
std::string RawBytes(std::string_view s) {
    s = Trim(s);
    if (!s.ends_with(")")) Fail("bytes(...) is not closed");
    std::string out;
    for (std::string_view b : SplitOperands(s.substr(6, s.size() - 7)))
        if (!b.empty()) out.push_back(char(Integer(b, -128, 255)));
    return out;
}

// A literal with the brace escapes undone (for texts that are not messages).
std::string PlainLiteral(std::string_view s) {
    // The escapes are undone before the conversion to game text, while each character that can be
    // a backslash is still a single UTF-8 byte and cannot be half of a Shift-JIS pair.
    std::string lit = Literal(s), out;
    for (size_t i = 0; i < lit.size(); ++i) {
        if (lit[i] == '\\' && i + 1 < lit.size()) ++i;
        out.push_back(lit[i]);
    }
    return ToGameText(out);
}

// Holds the state that lasts across lines. Line must be called in source order and Finish once
// after the last line, and only if no line failed, because a failed command leaves a partly filled
// instruction in the builder.
class Assembler {
public:
    explicit Assembler(AssembledScenario& result) : m_result(result) {}

    void Line(int number, std::string_view line) {
        m_line = number;
        line = Trim(StripComment(line));
        size_t i = 0;
        while (i < line.size() && IsIdentChar(line[i])) ++i;
        // A label needs its colon right after the name and may be followed by a command on the
        // same line. Names starting with a dot are left to the directives.
        if (i > 0 && i < line.size() && line[i] == ':' && line[0] != '.') {
            const std::string name(line.substr(0, i));
            if (m_defined.count(name)) Fail("label \"" + name + "\" defined twice");
            m_defined.insert(name);
            m_builder.Mark(name);
            line = Trim(line.substr(i + 1));
        }
        if (line.empty()) return;
        const size_t space = line.find_first_of(" \t");
        const std::string_view word = line.substr(0, space);
        const std::string_view rest = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
        if (word.starts_with(".")) Directive(word, rest);
        else Command(word, rest);
    }

    void Finish() {
        std::string problem;
        // Code also fills in the label offsets, so code and labels in the result come from the
        // same call.
        auto code = m_builder.Code(m_result.labels, &problem);
        if (!code) Fail(problem);
        m_result.code = std::move(*code);
        // An explicit .messages wins wherever it stands in the source, because the default is
        // applied only here.
        if (!m_messageCountSet) m_result.options.messageCount = m_highestMessage;
    }

private:
    void Directive(std::string_view word, std::string_view rest) {
        if (word == ".tag") {
            const std::string_view t = Trim(rest);
            if (t == "not") m_result.options.tag = ISF_TAG_NOT;
            else if (t == "ror2") m_result.options.tag = ISF_TAG_ROR2;
            else if (t == "xor") m_result.options.tag = ISF_TAG_XOR;
            else if (t == "debug") m_result.options.tag = ISF_TAG_DEBUG;
            else m_result.options.tag = uint16_t(Integer(t, 0, 0xffff));
        } else if (word == ".key") {
            m_result.options.key = uint8_t(Integer(rest, 0, 255));
        } else if (word == ".messages") {
            m_result.options.messageCount = uint32_t(Integer(rest, 0, 0xffffffffLL));
            m_messageCountSet = true;
        } else if (word == ".encrypt") {
            m_result.options.encipher = true;
        } else if (word == ".labels") {
            // The returned numbers are dropped; the calls are made only to fix the numbering in
            // the order listed.
            for (std::string_view name : SplitOperands(rest)) m_builder.LabelNumber(std::string(name));
        } else if (word == ".bytes") {
            std::string raw;
            // Items from -128 to 255 are accepted so that a byte can be written signed or
            // unsigned. An empty item is an error here, unlike in bytes(...).
            for (std::string_view b : SplitOperands(rest)) raw.push_back(char(Integer(b, -128, 255)));
            m_builder.Raw(raw);
        } else if (word == ".expect") {
            Expect(rest);
        } else {
            Fail("unknown directive " + std::string(word));
        }
    }

    // "$N = V", "$N..M = V", "flag N = V" or "flag N..M = V".
    void Expect(std::string_view rest) {
        const size_t eq = rest.find('=');
        if (eq == std::string_view::npos) Fail(".expect needs \"$VAR = VALUE\" or \"flag N = 0|1\"");
        std::string_view target = Trim(rest.substr(0, eq));
        ScenarioExpectation e;
        e.line = m_line;
        if (target.starts_with("$")) {
            target.remove_prefix(1);
        } else if (target.starts_with("flag ")) {
            e.target = ScenarioExpectation::Target::Flag;
            target.remove_prefix(5);
        } else {
            Fail(".expect checks a variable ($N) or a flag (flag N), not \"" + std::string(target) + "\"");
        }
        // For "$20..24 = 9" the target is now "20..24", giving first 20 and last 24. Without dots,
        // substr takes the whole text and last equals first.
        const size_t dots = target.find("..");
        e.first = uint32_t(Integer(target.substr(0, dots), 0, 0xffff));
        e.last = dots == std::string_view::npos ? e.first : uint32_t(Integer(target.substr(dots + 2), 0, 0xffff));
        if (e.last < e.first) Fail("the range " + std::string(target) + " ends before it starts");
        // A flag can only be 0 or 1, while a variable may hold any signed 32-bit value.
        e.value = e.target == ScenarioExpectation::Target::Flag ? int32_t(Integer(rest.substr(eq + 1), 0, 1))
                                                                  : int32_t(Integer(rest.substr(eq + 1), INT32_MIN, INT32_MAX));
        m_result.expectations.push_back(e);
    }

    void Command(std::string_view mnemonic, std::string_view rest) {
        const CommandInfo* info = FindCommand(mnemonic);
        if (!info) Fail("unknown command " + std::string(mnemonic));
        const auto args = SplitOperands(rest);
        // Adds the instruction before its operands are parsed; the encoders below then append to
        // it through this reference.
        auto& in = m_builder.Add(info->opcode);
        const std::string_view shape = info->shape;
        // A shape starting with @ names a special layout handled by Custom. Otherwise each letter
        // of the shape stands for exactly one operand, so the two lengths must match.
        if (!shape.empty() && shape[0] == '@') {
            Custom(shape, in, args);
        } else {
            if (args.size() != shape.size())
                Fail(std::string(mnemonic) + " takes " + std::to_string(shape.size()) + " operands, not " + std::to_string(args.size()));
            for (size_t k = 0; k < shape.size(); ++k) Operand(in, shape[k], args[k]);
            // Tracks the message count for Finish: message 11 makes it 12. The upper limit
            // 0xfffffffe keeps the + 1 from wrapping to 0.
            if (info->opcode == 0x2b) m_highestMessage = std::max(m_highestMessage, uint32_t(Integer(args[0], 0, 0xfffffffeLL)) + 1);
        }
    }

    void Label(ScenarioBuilder::Instruction& in, std::string_view s) {
        s = Trim(s);
        // "#7" writes the label number 7 directly, without asking for a label of that name. This
        // also allows numbers that no label in the source has.
        if (s.starts_with("#")) in.W(uint16_t(Integer(s.substr(1), 0, 0xffff)));
        else if (s.empty() || !std::all_of(s.begin(), s.end(), IsIdentChar)) Fail("\"" + std::string(s) + "\" is not a label");
        else in.Label(std::string(s));
    }

    // maxConsumed is the most bytes the text may take. With 13, a 12-byte name goes through Str
    // and a 13-byte one is written bare. The length is checked after the conversion, so it counts
    // game-text bytes and not source characters.
    void Limited(ScenarioBuilder::Instruction& in, std::string_view arg, size_t maxConsumed, bool line) {
        const std::string text = IsBytes(arg) ? RawBytes(arg) : PlainLiteral(arg);
        if (text.size() > maxConsumed) Fail("\"" + std::string(arg) + "\" is longer than " + std::to_string(maxConsumed) + " bytes");
        // A name or string that fills its field needs no terminator; a line always gets one.
        if (line || text.size() < maxConsumed) in.Str(text);
        else in.Bytes(text);
    }

    void Operand(ScenarioBuilder::Instruction& in, char kind, std::string_view arg) {
        switch (kind) {
        case 'b': in.B(uint8_t(Integer(arg, -128, 255))); break;
        case 'w': in.W(WordNumber(arg)); break;
        case 'L': Label(in, arg); break;
        // The range spans signed and unsigned 32-bit numbers, so -1 and 0xffffffff produce the
        // same four bytes.
        case 'd': in.D(uint32_t(Integer(arg, INT32_MIN, UINT32_MAX))); break;
        case 'v': in.V(Value(arg)); break;
        case 'n': Limited(in, arg, 13, false); break;
        case 's': Limited(in, arg, 28, false); break;
        case 'l': Limited(in, arg, 255, true); break;
        case 't':
        // These texts are written as they are, with no length limit and no terminator added.
        case 'p': in.Bytes(IsBytes(arg) ? RawBytes(arg) : PlainLiteral(arg)); break;
        case 'm': {
            if (IsBytes(arg)) {
                // Raw bytes are taken whole, so unlike a quoted message they must bring their own
                // ending zero.
                in.Bytes(RawBytes(arg));
                break;
            }
            std::string error;
            // Takes Literal and not PlainLiteral, because EncodeMessage needs the backslashes that
            // mark escaped braces.
            auto stream = EncodeMessage(Literal(arg), &error);
            if (!stream) Fail(error);
            // A message ends with a zero byte after its last code, as the engine expects.
            in.Bytes(*stream + std::string(1, '\0'));
            break;
        }
        default: Fail("bad shape");
        }
    }

    void Custom(std::string_view shape, ScenarioBuilder::Instruction& in, const std::vector<std::string_view>& args) {
        auto atLeast = [&](size_t n) {
            if (args.size() < n) Fail("at least " + std::to_string(n) + " operands are needed");
        };
        if (shape == "@on") {
            atLeast(1);
            // The count is stored in one byte ahead of the labels: "$1, a, b" gives the value, 2,
            // then the two labels. The check above guarantees that the subtraction does not wrap.
            if (args.size() - 1 > 255) Fail("at most 255 labels");
            in.V(Value(args[0])).B(uint8_t(args.size() - 1));
            for (size_t k = 1; k < args.size(); ++k) Label(in, args[k]);
        } else if (shape == "@setup") {
            // Two numbers plus one to six strings, hence three to eight operands.
            atLeast(3);
            if (args.size() > 8) Fail("at most six strings");
            in.B(uint8_t(Integer(args[0], 0, 255))).B(uint8_t(Integer(args[1], 0, 255)));
            for (size_t k = 2; k < args.size(); ++k) Limited(in, args[k], 28, false);
        } else if (shape == "@calc") {
            atLeast(1);
            in.W(WordNumber(args[0]));
            // Writes the pairs of operator byte and value. The 0xff after the loop ends the list,
            // so no count is stored.
            for (size_t k = 1; k < args.size(); ++k) CalcPair(in, args[k], k == 1);
            in.B(0xff);
        } else if (shape == "@cmp") {
            Compare(in, args);
        } else if (shape == "@slotop" || shape == "@trin" || shape == "@trout") {
            atLeast(1);
            in.B(uint8_t(Integer(args[0], 0, 255)));
            for (size_t k = 1; k < args.size(); ++k) in.V(Value(args[k]));
        } else if (shape == "@save") {
            atLeast(1);
            const auto sub = Integer(args[0], 0, 255);
            in.B(uint8_t(sub));
            size_t k = 1;
            // Subcommand 3 has a second plain byte before its values, so k moves on to skip the
            // operand already written.
            if (sub == 3) {
                atLeast(2);
                in.B(uint8_t(Integer(args[1], 0, 255)));
                k = 2;
            }
            // Subcommand 8 has its own layout: a value, a 16-bit count, then that many strings.
            // With five operands the count is 3, as the subcommand and the value are not included.
            if (sub == 8) {
                atLeast(2);
                in.V(Value(args[1])).W(uint16_t(args.size() - 2));
                for (k = 2; k < args.size(); ++k) Limited(in, args[k], 255, true);
                return;
            }
            for (; k < args.size(); ++k) in.V(Value(args[k]));
        } else if (shape == "@prefix") {
            atLeast(1);
            in.V(Value(args[0])).W(uint16_t(args.size() - 1));
            // Passing true for line sends even a 13-byte text through Str, unlike the names of
            // shape letter n.
            for (size_t k = 1; k < args.size(); ++k) Limited(in, args[k], 13, true);
        }
    }

    // Writes one operator byte and its value. The byte is the position in OPS, from 0 for + to 4
    // for %, and the disassembler indexes the same string, so the order must not change.
    static void CalcPair(ScenarioBuilder::Instruction& in, std::string_view arg, bool first) {
        arg = Trim(arg);
        static constexpr std::string_view OPS = "+-*/%";
        const size_t op = arg.empty() ? std::string_view::npos : OPS.find(arg.front());
        // A leading '-' followed by a digit is a negative number when no operator is written.
        const bool hasOp = op != std::string_view::npos && !(first && arg.size() > 1 && arg[1] != ' ' && op == 1);
        if (!hasOp && !first) Fail("\"" + std::string(arg) + "\" needs an operator (+ - * / %)");
        in.B(uint8_t(hasOp ? op : 0));
        in.V(Value(hasOp ? arg.substr(1) : arg));
    }

    // Writes comparisons joined by the byte 2, then one action byte with its operands: 0 and a
    // label, 1 with a variable and value, or 255 alone. "$4 >= 10, $4 < 20, goto start" gives the
    // first comparison, 2, the second, 0 and the label.
    void Compare(ScenarioBuilder::Instruction& in, const std::vector<std::string_view>& args) {
        if (args.size() < 2) Fail("if_compare needs comparisons and an action");
        for (size_t k = 0; k + 1 < args.size(); ++k) {
            Comparison(in, args[k]);
            if (k + 2 < args.size()) in.B(2);
        }
        const std::string_view action = Trim(args.back());
        if (action == "next") {
            in.B(255);
        } else if (action.starts_with("goto ")) {
            in.B(0);
            Label(in, action.substr(5));
        } else if (action.starts_with("set ")) {
            const std::string_view assign = action.substr(4);
            const size_t eq = assign.find('=');
            if (eq == std::string_view::npos) Fail("set needs \"$var = value\"");
            in.B(1).W(WordNumber(assign.substr(0, eq))).V(Value(assign.substr(eq + 1)));
        } else {
            Fail("the last operand of if_compare must be goto LABEL, set $VAR = VALUE or next");
        }
    }

    static void Comparison(ScenarioBuilder::Instruction& in, std::string_view group) {
        static const struct {
            std::string_view text;
            uint8_t code;
        } OPS[] = {{"<=", 2}, {">=", 4}, {"<>", 5}, {"=", 0}, {"<", 1}, {">", 3}};
        group = Trim(group);
        // Operators stand between spaces so that rand(...) and negative numbers stay whole.
        for (const auto& op : OPS) {
            // The spaces also keep the operators apart: " < " is not found inside " <= ", so the
            // order of the table does not matter. The codes match the positions in the
            // disassembler's COMPARE_OPS.
            const std::string needle = " " + std::string(op.text) + " ";
            const size_t at = group.find(needle);
            if (at == std::string_view::npos) continue;
            in.V(Value(group.substr(0, at))).B(op.code).V(Value(group.substr(at + needle.size())));
            return;
        }
        const size_t q = group.find(" ?");
        if (q != std::string_view::npos) {
            const size_t end = group.find(' ', q + 2);
            in.V(Value(group.substr(0, q))).B(uint8_t(Integer(group.substr(q + 2, end - q - 2), 0, 255)));
            in.V(Value(group.substr(end)));
            return;
        }
        Fail("\"" + std::string(group) + "\" is not a comparison (A = B, A < B, A <= B, A > B, A >= B, A <> B)");
    }

    AssembledScenario& m_result;
    ScenarioBuilder m_builder;
    std::set<std::string> m_defined;
    // One more than the highest message number seen, or 0 when there was none.
    uint32_t m_highestMessage = 0;
    // Needed because ".messages 0" must not be mistaken for a missing directive.
    bool m_messageCountSet = false;
    int m_line = 0;
};

}  // namespace

std::optional<AssembledScenario> AssembleScenario(std::string_view source, std::vector<std::string>* errors) {
    AssembledScenario result;
    // The assembler keeps a reference to result, so result is declared first and outlives it.
    Assembler assembler(result);
    bool ok = true;
    int lineNumber = 0;
    while (!source.empty()) {
        ++lineNumber;
        const size_t end = source.find('\n');
        const std::string_view line = source.substr(0, end);
        // The last line needs no newline at its end, and one that is there does not add an empty
        // line. A carriage return is removed later by Trim.
        source = end == std::string_view::npos ? std::string_view() : source.substr(end + 1);
        try {
            assembler.Line(lineNumber, line);
        } catch (const Failure& f) {
            ok = false;
            if (errors) errors->push_back("line " + std::to_string(lineNumber) + ": " + f.what());
        }
    }
    try {
        // Skipped after any failed line, as the builder may then hold incomplete instructions. A
        // failure here concerns the whole program, so its message has no line number.
        if (ok) assembler.Finish();
    } catch (const Failure& f) {
        ok = false;
        if (errors) errors->push_back(f.what());
    }
    if (!ok) return std::nullopt;
    return result;
}

std::optional<std::vector<uint8_t>> AssembleScenarioFile(std::string_view source, std::vector<std::string>* errors,
                                                         const CScenarioCipher* cipher) {
    auto assembled = AssembleScenario(source, errors);
    if (!assembled) return std::nullopt;
    return WriteScenarioFile(assembled->code, assembled->labels, assembled->options, cipher);
}

}  // namespace tools
