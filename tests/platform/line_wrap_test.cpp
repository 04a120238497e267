#include "platform/line_wrap.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/sjis.h"

namespace {

constexpr int MAX_WIDTH = 64;  // four full-width characters, eight half-width

int Advance(uint16_t code) { return code > 0xFF ? 16 : 8; }

std::vector<uint16_t> Codes(const std::string& utf8) {
    const std::string sjis = platform::Utf8ToSjis(utf8);
    std::vector<uint16_t> codes;
    for (size_t i = 0; i < sjis.size(); ++i) {
        const auto b = uint8_t(sjis[i]);
        codes.push_back(platform::IsSjisLeadByte(b) ? uint16_t(b << 8 | uint8_t(sjis[++i])) : b);
    }
    return codes;
}

// The lines as UTF-8, joined by '|'.
std::string Wrapped(const std::string& utf8) {
    std::string sjis;
    const auto lines = platform::WrapLines(Codes(utf8), MAX_WIDTH, Advance);
    for (const platform::TextLine& line : lines) {
        if (&line != &lines.front()) sjis += '|';
        for (uint16_t c : line) {
            if (c > 0xFF) sjis += char(c >> 8);
            sjis += char(c & 0xFF);
        }
    }
    return platform::SjisToUtf8(sjis);
}

TEST(LineWrap, AClosingMarkNeverStartsALine) {
    struct Case {
        const char* text;
        const char* lines;
    } cases[] = {
        {"あいうえお", "あいうえ|お"},
        {"あいうえ。", "あいう|え。"},
        {"あいうえ、か", "あいう|え、か"},
        {"あいう」。", "あい|う」。"},
        {"「あい」」", "「あ|い」」"},
        {"abcdefgh,", "abcdefg|h,"},
        {"ｱｲｳｴｵｶｷｸ｡", "ｱｲｳｴｵｶｷ|ｸ｡"},
        {"あ\nいうえおか", "あ|いうえお|か"},
        {"あ\r\n\nい", "あ||い"},
        // Nothing but marks and the one they close: the last mark stays at the end, past the width.
        {"あ」」」。", "あ」」」。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Wrapped(c.text), c.lines);
    }
}

TEST(LineWrap, ClosingMarksAreThePunctuationThatEndsAPhrase) {
    for (const char* mark : {"。", "、", "」", "』", "）", "！", "？", "｡", "､", "｣", ")", "."})
        EXPECT_TRUE(platform::IsClosingMark(Codes(mark).at(0))) << mark;
    for (const char* other : {"「", "あ", "（", "a", " "}) EXPECT_FALSE(platform::IsClosingMark(Codes(other).at(0))) << other;
}

}  // namespace
