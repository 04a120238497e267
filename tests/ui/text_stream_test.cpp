#include "ui/message/text_stream.h"

#include "core/message_codes.h"
#include "core/text_code_table.h"
#include "platform/sjis.h"
#include "tools/scenario/message_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The items of a stream as text: codes in braces with their operands, the
// characters as UTF-8 (single-byte ones as they are), "|" for a run's end.
std::string Describe(std::string_view bytes, MsgStreamForm form = MsgStreamForm::MESSAGE) {
    // The length is passed on its own because the data holds zero bytes, so a terminator could not
    // mark its end.
    CMsgTextStream stream(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), form);
    std::string out;
    MsgItem item;
    while (stream.Next(item)) {
        // Checked after each item, so a reader that steps past the given length fails even if its
        // text comes out right.
        EXPECT_LE(stream.Position(), bytes.size());
        switch (item.kind) {
        case MsgItemKind::RUN_END: out += "|"; break;
        case MsgItemKind::CHAR:
            // Bytes below 0x80 go out unchanged, so 0x5C stays a backslash. Half-width katakana
            // are single bytes too, but lie above that and need the conversion.
            if (item.textSize == 1 && item.text[0] < 0x80)
                out += char(item.text[0]);
            else
                out += platform::SjisToUtf8(std::string_view(reinterpret_cast<const char*>(item.text), item.textSize));
            break;
        case MsgItemKind::CODE:
            out += "{" + std::to_string(item.code);
            // Operands are printed just where the form reads them. An inner break leaves the bare
            // number in the braces, so code 1 gives {1 2,255,128,1} in a message but {1} in a
            // frame.
            switch (item.code) {
            case MSGCODE_COLOR:
                if (form != MsgStreamForm::MESSAGE) break;
                for (int i = 0; i < 4; ++i) out += (i ? "," : " ") + std::to_string(item.arg[i]);
                break;
            case MSGCODE_SLOT_INLINE:
            case MSGCODE_SKIP_BYTE:
            case MSGCODE_SLOT_TEXT:
                // A frame has no operand for these three codes. A line has one for both slot
                // codes, so bytes 04 03 give {4 3}, but none for the skip code.
                if (form == MsgStreamForm::FRAME || (form == MsgStreamForm::LINE && item.code == MSGCODE_SKIP_BYTE)) break;
                out += " " + std::to_string(item.arg[0]);
                break;
            case MSGCODE_MESSAGE_ID:
            case MSGCODE_FACE:
                // In a line these codes carry no number. A nonzero one is printed all the same, so
                // a reader that took the next bytes for a number fails the comparison.
                if (form != MsgStreamForm::LINE || item.number) out += " " + std::to_string(item.number);
                break;
            case MSGCODE_VARIABLE:
                if (form != MsgStreamForm::MESSAGE) break;
                out += " $" + std::to_string(item.variable) + "," + std::to_string(item.arg[0]) + "," + std::to_string(item.arg[1]);
                break;
            case MSGCODE_VOICE:
                if (form != MsgStreamForm::LINE) out += " " + std::string(item.voice);
                break;
            }
            out += "}";
            break;
        }
    }
    // Must hold for cut input too: bytes 02 01 00 FF 00 give {2} and then the end, because code 1
    // has three of its four operand bytes.
    EXPECT_TRUE(stream.AtEnd());
    return out;
}

// Expected texts are built from the table itself, so they follow it when an entry changes.
std::string Entry(int i) { return platform::SjisToUtf8(std::string_view(reinterpret_cast<const char*>(TextCodeTable[i]), 2)); }

struct AssembledCase {
    const char* text;
    std::string want;
};

// A change of operand size or order on one side alone shows up here. The face number 0x01020304
// has four different bytes, so it comes out as 16909060 only if their order is kept.
TEST(MsgTextStream, ReadsWhatTheAssemblerWritesForEveryCode) {
    const AssembledCase cases[] = {
        {"{indent}{wait}{page}{hide}{nl}{end}", "{0}{2}{3}{5}{6}{18}"},
        {"{color 2,255,128,1}", "{1 2,255,128,1}"},
        {"{slot 7}{slottext 255}{skip 9}", "{4 7}{9 255}{7 9}"},
        {"{id}{id 4000000000}{face 0x01020304}", "{8 0}{8 4000000000}{17 16909060}"},
        {"{var $65535,20,1}{var $3,0,0}", "{10 $65535,20,1}{10 $3,0,0}"},
        {"{voice abcdefghijklmnopqrstuvwxyz0}", "{19 abcdefghijklmnopqrstuvwxyz0}"},
        {"{code 11}{code 20}{code 254}", "{11}{20}{254}"},
        // Text runs: ASCII as single-byte characters, table characters as
        // their code, other characters as Shift-JIS pairs.
        {"A\\{b\\\\", "A{b\\|"},
        {"「あいう」漢字ｱ", "「あいう」漢字ｱ|"},
        {"名{nl}{wait}ＡＢ", "名|{6}{2}ＡＢ|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto bytes = tools::EncodeMessage(c.text, &error);
        // Ends the test at a text the assembler rejects, since the next statement dereferences the
        // result.
        ASSERT_TRUE(bytes) << error;
        EXPECT_EQ(Describe(*bytes), c.want);
    }
}

struct RawCase {
    const char* name;
    std::string bytes;
    std::string want;
    MsgStreamForm form = MsgStreamForm::MESSAGE;
};

TEST(MsgTextStream, ReadsRunsAndOperandsWithinTheLength) {
    using std::string;
    using namespace std::string_literals;
    // A zero inside a plain literal would end it when it is turned into a string, so the zero is
    // added as a string of its own; the literals with the s suffix keep theirs.
    const string z(1, '\0');
    // 0xFF opens a run and a zero closes it. FF 41 82 A0 82 gives entry 65 and あ; the lone lead
    // byte is dropped, and no "|" follows because no zero was read. "\x13" and "abc" are separate
    // literals because a, b and c would otherwise count as more hex digits.
    const RawCase cases[] = {
        {"backslash pair is entry 92", "\xff\x5c\x5c" + z, Entry(92) + "|"},
        {"escaped letter is its table entry", "\xff\x5c\x41\x41" + z, Entry(65) + Entry(65) + "|"},
        {"single-byte backslash is no escape", "\xff\x7f\x5c\x41" + z, "\\" + Entry(65) + "|"},
        {"escaped single-byte prefix", "\xff\x5c\x7f\x41" + z, "A|"},
        {"0x80 draws nothing", "\xff\x80\x41" + z + "\x02", Entry(65) + "|{2}"},
        {"backslash before the zero ends the run", "\xff\x41\x5c" + z + "\x06", Entry(65) + "|{6}"},
        {"lead byte before the zero ends the run", "\xff\x82" + z + "\x06", "|{6}"},
        {"prefix before the zero ends the run", "\xff\x7f" + z + "\x06", "|{6}"},
        {"run cut by the length", "\xff\x41\x82\xa0\x82", Entry(65) + "あ"},
        {"escape cut by the length", "\xff\x5c", ""},
        {"unnamed codes take one byte", "\x0b\x0c\x10\x12\x14\xfe\x02", "{11}{12}{16}{18}{20}{254}{2}"},
        {"operands cut by the length end the stream", "\x02\x01\x00\xff\x00"s, "{2}"},
        {"u32 cut by the length", "\x11\x01\x02\x03", ""},
        {"variable cut by the length", "\x0a\x01\x00\x03"s, ""},
        {"voice of 27 bytes, then the next item", "\x13" + string(27, 'v') + z + "\x02", "{19 " + string(27, 'v') + "}{2}"},
        // A longer name keeps 27 bytes and its tail is not read as codes.
        {"voice of 40 bytes", "\x13" + string(30, 'v') + "\x02\x03\x06\x05\x01\x11" + "abcd" + z + "\x02",
         "{19 " + string(27, 'v') + "}{2}"},
        {"voice without its zero", "\x13" "abc", "{19 abc}"},
        {"frame: colour and slot codes take one byte", "\x01\x04\x09\x0a\xff\x12\x11\x05\x00\x00\x00\x13v\x00"s,
         "{1}{4}{9}{10}{255}{18}{17 5}{19 v}", MsgStreamForm::FRAME},
        {"line: runs and slots, voice and face take one byte", "\x04\x03\x09\x08\x13\x11\x08\x06\xff\x41" + z,
         "{4 3}{9 8}{19}{17}{8}{6}" + Entry(65) + "|", MsgStreamForm::LINE},
        {"line: a face code reads no number", "\x11\x01\x02\x03\x05"s, "{17}{1}{2}{3}{5}", MsgStreamForm::LINE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Describe(c.bytes, c.form), c.want);
    }
}

struct VariableCase {
    int32_t value;
    uint8_t width;
    bool zeroFill;
    const char* want;
};

// The minus sign is not counted in the width, and the fill goes between it and the digits: -7 at
// width 3 gives the sign, two fill characters and the 7. INT32_MIN matters because its magnitude,
// 2147483648, does not fit in an int32_t.
TEST(MsgTextStream, FormatsVariablesAsFullWidthDigits) {
    const VariableCase cases[] = {
        {12345, 0, false, "１２３４５"},
        {0, 0, false, "０"},
        {0, 3, true, "０００"},
        {-7, 3, false, "－　　７"},
        {-7, 3, true, "－００７"},
        {42, 20, false, "　　　　　　　　　　　　　　４２"},
        {INT32_MIN, 0, false, "－２１４７４８３６４８"},
        {INT32_MAX, 12, true, "００２１４７４８３６４７"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(platform::SjisToUtf8(FormatMsgVariable(c.value, c.width, c.zeroFill)), c.want);
    }
}

}  // namespace
