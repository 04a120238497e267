#include "scenario/command_table.h"
#include "scenario/instruction.h"
#include "scenario/scenario_cipher.h"
#include "core/text_code_table.h"
#include "scenario/value_operand.h"
#include "tools/scenario/assembler.h"
#include "tools/scenario/disassembler.h"
#include "tools/scenario/message_text.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using tools::AssembleScenario;
using tools::DisassembleScenario;

// A source that fails is reported here and gives an empty vector, so a caller that indexes the
// code has to check its size first, as ValueOperands does. The report quotes 80 characters, since
// some sources run to thousands.
std::vector<uint8_t> Code(const std::string& source) {
    std::vector<std::string> errors;
    auto a = AssembleScenario(source, &errors);
    EXPECT_TRUE(a) << (errors.empty() ? "" : errors[0]) << "\n" << source.substr(0, 80);
    return a ? a->code : std::vector<uint8_t>{};
}

std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& e : v) s += e + "\n";
    return s;
}

TEST(CommandTable, HasEveryCommandOnce) {
    EXPECT_EQ(AllCommands().size(), 175u);
    std::set<int> opcodes;
    std::set<std::string_view> names;
    for (const CommandInfo& c : AllCommands()) {
        // insert().second is false for a repeat, which shows a code or name used twice. The
        // lookups must give back the table's own entry, hence the comparison of addresses.
        EXPECT_TRUE(opcodes.insert(c.opcode).second) << int(c.opcode);
        EXPECT_TRUE(names.insert(c.mnemonic).second) << c.mnemonic;
        EXPECT_EQ(FindCommand(c.opcode), &c);
        EXPECT_EQ(FindCommand(c.mnemonic), &c);
    }
    for (int op : {0x0b, 0x19, 0x2f, 0x8f, 0xc0, 0xd5, 0xfe}) EXPECT_EQ(FindCommand(uint8_t(op)), nullptr) << op;
}

// Operands for a shape, in the text form.
std::string SampleOperands(const CommandInfo& c) {
    const std::string_view shape = c.shape;
    // Shapes that begin with @ are written out whole; the others are spelled letter by letter in
    // the loop below. The labels a and b must be defined by the source that uses these operands.
    if (shape == "@on") return "$3, a, b, a";
    if (shape == "@setup") return "1, 0, \"FRAME\", \"BTN\"";
    if (shape == "@calc") return "4, + 2, * $3, - rand(5), / -7, % 2";
    if (shape == "@cmp") return "$1 = 0, rand(4) <> -3, goto b";
    if (shape == "@slotop" || shape == "@trout") return "16, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10";
    if (shape == "@trin") return "16, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 3";
    if (shape == "@save") return "8, 2, \"one\", \"two\"";
    if (shape == "@prefix") return "3, \"ある\", \"B\"";
    std::string out;
    int k = 0;
    for (char s : shape) {
        // k counts the letters begun, so it is 1 at the first: no comma goes before it, and a v
        // there becomes rand($12), while a v in second place becomes -3.
        if (k++) out += ", ";
        switch (s) {
        case 'b': out += "200"; break;
        // 513 does not fit a byte, and 70000 below does not fit 16 bits, so an operand written too
        // narrow would lose its value.
        case 'w': out += "$513"; break;
        case 'L': out += "b"; break;
        case 'd': out += "70000"; break;
        case 'v': out += k % 2 ? "rand($12)" : "-3"; break;
        case 'n': out += "\"BG01\""; break;
        case 's': out += "\"背景.kkp\""; break;
        case 'l': out += "\"タイトル\""; break;
        case 't': out += "bytes(1, 255, 0)"; break;
        case 'p': out += "\"文字\""; break;
        case 'm': out += "\"こんにちは{wait}{nl}Hi{voice A01}{face 3}{var $2,3,1}\""; break;
        }
    }
    return out;
}

TEST(Assembler, EveryCommandRoundTripsThroughTheDisassembler) {
    std::string source = "a:\n";
    for (const CommandInfo& c : AllCommands()) source += "    " + std::string(c.mnemonic) + " " + SampleOperands(c) + "\n";
    source += "b:\n    end\n";
    std::vector<std::string> errors;
    auto first = AssembleScenario(source, &errors);
    ASSERT_TRUE(first) << Join(errors);

    ScenarioImage image;
    image.code = first->code;
    image.labels = first->labels;
    image.tag = first->options.tag;
    const std::string text = DisassembleScenario(image, first->options.key);
    // A .bytes line would carry a command over as raw bytes, and the comparison of the code would
    // then pass without its text form being tried.
    EXPECT_EQ(text.find(".bytes"), std::string::npos) << text;
    auto second = AssembleScenario(text, &errors);
    ASSERT_TRUE(second) << Join(errors) << text;
    EXPECT_EQ(second->code, first->code);
    EXPECT_EQ(second->labels, first->labels);

    // Every instruction decodes to exactly its own length.
    size_t pos = 0, count = 0;
    // A length counts the header too, so adding it leads to the next instruction. The 176 expected
    // below are the 175 commands of the table and the end after label b.
    while (pos < first->code.size()) {
        auto h = ReadInstructionHeader(first->code, pos);
        ASSERT_TRUE(h) << pos;
        pos += h->length;
        ++count;
    }
    EXPECT_EQ(count, 176u);
}

TEST(Assembler, ValueOperands) {
    // A value is a 32-bit word: the top bit marks a variable, the next one rand, and the low 30
    // bits hold a signed number. So rand($12) is 0x80000000 + 0x40000000 + 12 = 0xc000000c, and
    // plain numbers run from -536870912 to 536870911.
    struct Case {
        const char* text;
        uint32_t raw;
    } cases[] = {
        {"5", 5},
        {"-3", MakeValueOperand(-3)},
        {"$12", 0x8000000cu},
        {"rand(6)", 0x40000006u},
        {"rand($12)", 0xc000000cu},
        {"rand(-5)", MakeValueOperand(-5, false, true)},
        {"0x10", 16},
        {"raw(0x20000005)", 0x20000005u},
        {"536870911", 0x1fffffffu},
        {"-536870912", 0x20000000u},
    };
    for (const Case& c : cases) {
        const auto code = Code(std::string("set_var 1, ") + c.text);
        ASSERT_EQ(code.size(), 8u) << c.text;
        // The last byte is widened before the shift, because as an int a byte of 0x80 or more
        // would reach the sign bit.
        EXPECT_EQ(uint32_t(code[4] | code[5] << 8 | code[6] << 16 | uint32_t(code[7]) << 24), c.raw) << c.text;
    }
    std::vector<std::string> errors;
    EXPECT_FALSE(AssembleScenario("set_var 1, 536870912", &errors));
    EXPECT_FALSE(AssembleScenario("set_var 1, rand(x)", &errors));
}

TEST(Assembler, LengthFormsAtTheBoundary) {
    // numbered_message: 4 + 1 operand bytes, then the stream: 0xFF, n x (0x7F c), 0, and the ending 0.
    auto lengthFor = [](size_t chars) {
        const auto code = Code("numbered_message 0, 0, \"" + std::string(chars, 'a') + "\"");
        auto h = ReadInstructionHeader(code, 0);
        EXPECT_TRUE(h);
        return h ? std::make_pair(h->length, h->headerSize) : std::make_pair(0u, 0u);
    };
    // 2 + 5 + 3 + 2n: n = 58 gives 126 (2-byte form); n = 59 gives 129 (3-byte form, never 128 in 2 bytes).
    EXPECT_EQ(lengthFor(58), std::make_pair(126u, 2u));
    EXPECT_EQ(lengthFor(59), std::make_pair(129u, 3u));
    // With the 3-byte header this makes 3 + 5 + 3 + 2 * 16370 = 32751 bytes and is accepted; 16400
    // characters would make 32811 and are refused. The largest 15-bit number, 32767, lies between.
    const auto big = Code("numbered_message 0, 0, \"" + std::string(16370, 'a') + "\"");
    auto h = ReadInstructionHeader(big, 0);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->length, big.size());
    std::vector<std::string> errors;
    EXPECT_FALSE(AssembleScenario("numbered_message 0, 0, \"" + std::string(16400, 'a') + "\"", &errors));
}

TEST(Assembler, NamesAndStringsRespectTheirFields) {
    const auto full = Code("jump_scenario \"ABCDEFGHIJ.is\"");  // 13 bytes: no terminator needed
    EXPECT_EQ(full.size(), 2u + 13u);
    const auto shortName = Code("jump_scenario \"A\"");
    // One byte for the letter and one for the ending zero: a short name is not padded to the 13
    // bytes of the field.
    EXPECT_EQ(shortName.size(), 2u + 2u);
    std::vector<std::string> errors;
    EXPECT_FALSE(AssembleScenario("jump_scenario \"ABCDEFGHIJKLMN\"", &errors));
    // Shift-JIS bytes count, not characters: 7 kana are 14 bytes.
    EXPECT_FALSE(AssembleScenario("jump_scenario \"あいうえおかき\"", &errors));
}

TEST(Assembler, ReportsErrorsWithLineNumbers) {
    struct Case {
        const char* source;
        const char* fragment;
    } cases[] = {
        {"nop_64\nfrobnicate 1", "line 2: unknown command"},
        {"set_var 1", "line 1: set_var takes 2 operands"},
        {"goto nowhere", "never defined"},
        {"a:\na:\n", "line 2: label \"a\" defined twice"},
        {"set_flag 1, 256", "outside"},
        {"message 0, \"{bogus}\"", "unknown code"},
        {".tag sideways", "line 1"},
        {"if_compare $1 ~ 2, next", "not a comparison"},
        {"end\n.expect $4 9", "line 2: .expect needs"},
        {".expect 4 = 9", "line 1: .expect checks a variable"},
        {".expect flags 4 = 1", "line 1: .expect checks a variable"},
        {".expect $x = 9", "line 1: \"x\" is not a number"},
        {".expect $65536 = 9", "line 1: 65536 is outside"},
        {".expect $4 = nine", "\"nine\" is not a number"},
        {".expect $4 =", "\"\" is not a number"},
        {".expect $4 == 9", "is not a number"},
        {".expect $4 = 2147483648", "outside"},
        {".expect flag 3 = 2", "line 1: 2 is outside 0..1"},
        {".expect $9..4 = 1", "line 1: the range 9..4 ends before it starts"},
        {".expect flag 2.. = 1", "\"\" is not a number"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        EXPECT_FALSE(AssembleScenario(c.source, &errors)) << c.source;
        ASSERT_FALSE(errors.empty()) << c.source;
        // Only the first error is looked at, and only for the fragment, so a source in the table
        // should hold a single mistake.
        EXPECT_NE(errors[0].find(c.fragment), std::string::npos) << errors[0];
    }
}

TEST(Assembler, ExpectationsComeBackWithTheirLinesAndLeaveTheCodeAlone) {
    using Target = tools::ScenarioExpectation::Target;
    const std::string source =
        "set_var_count 30\n"
        "calc_var 4, + 2, * 3\n"
        ".expect $4 = 6            ; beside the code\n"
        "\n"
        "    .expect $20..24 = -2147483648\n"
        ".expect flag 7 = 1\n"
        ".expect flag 0x10..0x11 = 0\n"
        ".expect $65535 = 0x7fffffff\n"
        "end\n";
    std::vector<std::string> errors;
    auto a = AssembleScenario(source, &errors);
    ASSERT_TRUE(a) << Join(errors);
    // Lines count from 1 and include the blank one, hence 3 and then 5. A single index comes back
    // as a range with first equal to last, and 0x10..0x11 as 16 to 17.
    const struct {
        Target target;
        uint32_t first, last;
        int32_t value;
        int line;
    } want[] = {
        {Target::Variable, 4, 4, 6, 3},
        {Target::Variable, 20, 24, INT32_MIN, 5},
        {Target::Flag, 7, 7, 1, 6},
        {Target::Flag, 16, 17, 0, 7},
        {Target::Variable, 65535, 65535, INT32_MAX, 8},
    };
    ASSERT_EQ(a->expectations.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(want[i].line);
        const tools::ScenarioExpectation& e = a->expectations[i];
        EXPECT_EQ(e.target, want[i].target);
        EXPECT_EQ(e.first, want[i].first);
        EXPECT_EQ(e.last, want[i].last);
        EXPECT_EQ(e.value, want[i].value);
        EXPECT_EQ(e.line, want[i].line);
    }
    EXPECT_EQ(a->code, Code("set_var_count 30\ncalc_var 4, + 2, * 3\nend\n"));
}

TEST(Assembler, HeaderDirectivesAndEncipherment) {
    std::vector<std::string> errors;
    // The file carries the cipher's marker after .encrypt, and the parser below is handed it as it
    // stands, with the same cipher.
    auto file = tools::AssembleScenarioFile(".tag ror2\n.encrypt\nnumbered_message 6, 0, \"x\"\nend\n", &errors);
    ASSERT_TRUE(file) << Join(errors);
    EXPECT_TRUE(theScenarioCipher.HasMarker(file->data(), file->size()));
    ScenarioImage image;
    ASSERT_EQ(ParseScenarioFile(*file, theScenarioCipher, "A.isf", image), ScenarioFileError::None);
    EXPECT_EQ(image.tag, ISF_TAG_ROR2);
    EXPECT_EQ(image.messageCount, 7u);  // highest numbered message + 1
    auto counted = tools::AssembleScenarioFile(".messages 40\nend\n", &errors);
    ASSERT_TRUE(counted);
    ASSERT_EQ(ParseScenarioFile(*counted, theScenarioCipher, "A.isf", image), ScenarioFileError::None);
    // No message is used in this source, so 40 can come only from the directive.
    EXPECT_EQ(image.messageCount, 40u);
}

TEST(Disassembler, KeepsWhatTheTextFormCannotSay) {
    // An unknown opcode, a 3-byte header holding 5, and a label inside an instruction.
    ScenarioImage image;
    image.tag = ISF_TAG_XOR;
    image.code = {0x0b, 0x02, 0x41, 0x80, 0x08, 0x01, 0x00, 0x05, 0, 0, 0, 0x00, 0x02};
    image.code.resize(11);
    image.code.push_back(0x00);
    image.code.push_back(0x02);
    // Label 1 points at the second byte of the instruction that starts with 0x0b, a code without a
    // command, and label 13 at the end of the 13 bytes of code. Both have to survive the text.
    image.labels = {1, 13};
    const std::string text = DisassembleScenario(image);
    std::vector<std::string> errors;
    auto again = AssembleScenario(text, &errors);
    ASSERT_TRUE(again) << Join(errors) << text;
    EXPECT_EQ(again->code, image.code) << text;
    EXPECT_EQ(again->labels, image.labels) << text;
}

TEST(MessageText, ControlCodes) {
    std::string error;
    auto s = tools::EncodeMessage("{wait}{nl}{page}{indent}{hide}{end}{color 1,2,3,4}{slot 5}{slottext 6}{skip 7}"
                                  "{id 9}{var $258,3,1}{face 17}{voice A01}{code 200}",
                                  &error);
    ASSERT_TRUE(s) << error;
    // The voice name stands in a literal of its own, because \x13A01 would be read as one hex
    // escape, and the length 38 keeps the zero bytes that would otherwise end the string. Numbers
    // go low byte first: {var $258,3,1} is 0a, then 02 01 for 258, then 03 and 01.
    const std::string expected("\x02\x06\x03\x00\x05\x12\x01\x01\x02\x03\x04\x04\x05\x09\x06\x07\x07"
                               "\x08\x09\x00\x00\x00\x0a\x02\x01\x03\x01\x11\x11\x00\x00\x00\x13"
                               "A01\x00\xc8",
                               38);
    EXPECT_EQ(*s, expected);
    EXPECT_EQ(tools::DecodeMessage(*s).value_or("?"), "{wait}{nl}{page}{indent}{hide}{end}{color 1,2,3,4}{slot 5}{slottext 6}"
                                                       "{skip 7}{id 9}{var $258,3,1}{face 17}{voice A01}{code 200}");
}

TEST(MessageText, TextRuns) {
    std::string error;
    // ASCII as single-byte characters, table characters as their code, others as Shift-JIS.
    auto s = tools::EncodeMessage("A、漢\\{", &error);
    ASSERT_TRUE(s) << error;
    const uint8_t comma = FindTextCode(0x81, 0x41);
    ASSERT_NE(comma, 0);
    const std::string kanji = tools::ToGameText("漢");
    // 0xFF opens the run, 0x7F goes before a single-byte character and 0 ends the run; the
    // explicit length keeps that zero.
    const std::string expected = std::string("\xff\x7f" "A", 3) + char(comma) + kanji + std::string("\x7f{\x00", 3);
    EXPECT_EQ(*s, expected);
    EXPECT_EQ(tools::DecodeMessage(*s).value_or("?"), "A、漢\\{");
    // A one-byte Shift-JIS character takes the single-byte prefix, or it would read as a lead byte.
    s = tools::EncodeMessage("ｱ", &error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(*s, std::string("\xff\x7f\xb1\x00", 4));
    EXPECT_EQ(tools::DecodeMessage(*s).value_or("?"), "ｱ");
    // A backslash escape in a run is a form the text cannot say: no decode.
    EXPECT_FALSE(tools::DecodeMessage(std::string("\xff\x5c\x41\x00", 4)));
    EXPECT_FALSE(tools::EncodeMessage("{wait", &error));
}

TEST(TextCodeTable, CodesMapBackToTheirCharacters) {
    std::set<std::pair<uint8_t, uint8_t>> seen;
    // In a run 0 is the end, 0x5c the escape and 0x7F the single-byte prefix, so the loop leaves
    // these three out.
    for (int i = 1; i < 127; ++i) {
        if (i == 0x5c) continue;
        const uint8_t lead = TextCodeTable[i][0], trail = TextCodeTable[i][1];
        EXPECT_TRUE(lead >= 0x81) << i;
        // A character listed twice is looked up only at its first place, which is the code
        // FindTextCode is expected to give.
        if (seen.insert({lead, trail}).second) {
            EXPECT_EQ(FindTextCode(lead, trail), i);
        }
    }
}

}  // namespace
