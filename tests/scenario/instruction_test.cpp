/*
 * Checks the lowest layer of instruction decoding: the header with its opcode and length, the
 * operands read one after another, and the packed 32-bit values. A header is read first and gives
 * the size of the instruction; an operand reader then moves through the bytes and keeps a flag
 * that drops once a read runs out. Readers are paired with their writers where there is one, so
 * that both sides agree on the same bytes.
 */
#include "scenario/instruction.h"
#include "scenario/value_operand.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint8_t> Bytes(std::initializer_list<int> list) {
    std::vector<uint8_t> out;
    for (int b : list) out.push_back(uint8_t(b));
    return out;
}

TEST(InstructionHeader, LengthForms) {
    // The buffer must be longer than the lengths it claims, or the header would be refused. The
    // high bit of byte 1 selects the 3-byte form and the other 15 bits are the length, high part
    // first: 0x81 0x05 gives 0x0105 = 261.
    std::vector<uint8_t> code(300, 0);
    code[0] = 0x41;
    code[1] = 0x81;
    code[2] = 0x05;
    auto h = ReadInstructionHeader(code, 0);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->opcode, 0x41);
    EXPECT_EQ(h->length, 261u);
    EXPECT_EQ(h->headerSize, 3u);

    // 127 is the largest length of the short form. The 0x05 left in byte 2 now belongs to the
    // operands.
    code[1] = 0x7f;
    h = ReadInstructionHeader(code, 0);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->length, 127u);
    EXPECT_EQ(h->headerSize, 2u);
}

TEST(InstructionHeader, RefusesLengthsThatDoNotFit) {
    struct Case {
        std::vector<uint8_t> code;
        const char* why;
    } cases[] = {
        {Bytes({0x41}), "header cut"},
        {Bytes({0x41, 0x00}), "length 0 would run again forever"},
        {Bytes({0x41, 0x01}), "length shorter than its header"},
        {Bytes({0x41, 0x80, 0x02}), "3-byte header with length 2"},
        {Bytes({0x41, 0x05, 0, 0}), "length beyond the code"},
        {Bytes({0x41, 0x80}), "3-byte header cut"},
    };
    for (const Case& c : cases) EXPECT_FALSE(ReadInstructionHeader(c.code, 0)) << c.why;
    EXPECT_FALSE(ReadInstructionHeader(Bytes({0x41, 0x02}), 2)) << "at the end";
}

TEST(InstructionHeader, WriterUsesShortFormBelow128) {
    // The length counts the header too: 125 operand bytes make 127 and stay short, while 126 would
    // make 128 and so take the long form, 129 in all. 32764 + 3 = 32767 is the most that 15 bits
    // hold.
    for (uint32_t operands : {0u, 125u, 126u, 127u, 32764u}) {
        std::string out;
        AppendInstructionHeader(out, 0x2c, operands);
        std::vector<uint8_t> code(out.begin(), out.end());
        code.resize(code.size() + operands);
        auto h = ReadInstructionHeader(code, 0);
        ASSERT_TRUE(h) << operands;
        EXPECT_EQ(h->length, code.size()) << operands;
        EXPECT_EQ(h->headerSize, h->length < 128 ? 2u : 3u) << operands;
    }
}

TEST(OperandReader, NamesStringsAndLines) {
    // A 13-byte name is taken whole; the next operand starts right after it.
    std::vector<uint8_t> full = Bytes({'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 7});
    OperandReader r1(full);
    EXPECT_EQ(r1.Name(), "ABCDEFGHIJKLM");
    EXPECT_EQ(r1.Byte(), 7);

    // A 13-character name followed by its zero leaves the zero for the next operand.
    std::vector<uint8_t> zero = Bytes({'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 0, 9});
    OperandReader r2(zero);
    EXPECT_EQ(r2.Name(), "ABCDEFGHIJKLM");
    EXPECT_EQ(r2.Byte(), 0);
    EXPECT_EQ(r2.Byte(), 9);

    // An empty line is a lone zero; a CR ends a line too.
    std::vector<uint8_t> lines = Bytes({0, 'x', '\r', 'y', 0, 5});
    OperandReader r3(lines);
    EXPECT_EQ(r3.Line(), "");
    EXPECT_EQ(r3.Line(), "x");
    EXPECT_EQ(r3.String(), "y");
    EXPECT_EQ(r3.Byte(), 5);
    EXPECT_TRUE(r3.ok());
}

TEST(OperandReader, NeverReadsPastTheInstruction) {
    std::vector<uint8_t> bytes = Bytes({1, 2, 3});
    OperandReader r(std::span<const uint8_t>(bytes).first(3));
    EXPECT_EQ(r.Word(), 0x0201);
    EXPECT_TRUE(r.ok());
    // One byte is left for a read of four. The reader gives 0, clears ok and uses up the rest, so
    // a caller has to look at ok to tell this from a real 0.
    EXPECT_EQ(r.Dword(), 0u);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.Remaining(), 0u);

    // A name without a terminator stops at the end.
    std::vector<uint8_t> name = Bytes({'A', 'B'});
    OperandReader n(name);
    EXPECT_EQ(n.Name(), "AB");
    // The letters found are still returned, but a name cut off by the end counts as a failed read.
    EXPECT_FALSE(n.ok());
}

TEST(ValueOperand, SplitsAndBuilds) {
    struct Case {
        uint32_t raw;
        bool variable, random;
        int32_t number;
    } cases[] = {
        {5, false, false, 5},
        {(1u << 29) + 5, false, false, 5 - (1 << 29)},  // bit 29 extends the sign
        {0x80000003u, true, false, 3},
        {0x40000006u, false, true, 6},
        {0x40000000u | ((1u << 30) - 5), false, true, -5},
        {0xC0000002u, true, true, 2},
        {0x3fffffffu, false, false, -1},
    };
    for (const Case& c : cases) {
        // Bit 31 marks a variable, bit 30 a random value, and the low 30 bits are a signed number,
        // so 0x3fffffff is -1. Building has to mask a negative number to 30 bits, or its sign
        // would set both marks.
        const ValueOperand v = SplitValueOperand(c.raw);
        EXPECT_EQ(v.variable, c.variable) << std::hex << c.raw;
        EXPECT_EQ(v.random, c.random) << std::hex << c.raw;
        EXPECT_EQ(v.number, c.number) << std::hex << c.raw;
        EXPECT_EQ(MakeValueOperand(v.number, v.variable, v.random), c.raw);
    }
}

}  // namespace
