#include "platform/sjis.h"

#include <gtest/gtest.h>

namespace {

TEST(Sjis, ConvertsCodePage932ToUtf8) {
    const struct {
        std::string sjis, utf8;
    } cases[] = {
        {"abc", "abc"},
        {"\x83\x65\x83\x58\x83\x67", "テスト"},
        {"\x95\x5C", "表"},                    // trail byte 0x5C is part of the character
        {"\x81\x5F", "＼"},
        {"\x87\x40", "①"},                    // a CP932 extension beyond plain Shift-JIS
        {"a\x83", "a\xEF\xBF\xBD"},            // a lead byte cut off at the end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(platform::SjisToUtf8(c.sjis), c.utf8);
    }
    EXPECT_EQ(platform::Utf8ToSjis("テスト"), "\x83\x65\x83\x58\x83\x67");
}

TEST(Sjis, ByteClasses) {
    EXPECT_TRUE(platform::IsSjisLeadByte(0x81));
    EXPECT_TRUE(platform::IsSjisLeadByte(0x9F));
    EXPECT_FALSE(platform::IsSjisLeadByte(0xA0));  // half-width katakana stand alone
    EXPECT_TRUE(platform::IsSjisLeadByte(0xE0));
    EXPECT_FALSE(platform::IsSjisTrailByte(0x7F));
    EXPECT_TRUE(platform::IsSjisTrailByte(0x5C));
}

}  // namespace
