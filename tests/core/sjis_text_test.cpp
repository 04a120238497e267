#include "core/sjis_text.h"

#include <gtest/gtest.h>

#include "core/fast_memory.h"

namespace {

TEST(SjisText, CharacterLength) {
    const struct {
        const char* bytes;
        int want;
    } cases[] = {
        {"a", 1}, {"\x83\x65", 2}, {"\x95\x5C", 2}, {"\x83", 1} /* lead then zero */, {"\xB1\x40", 1}, {"\x81\x7F", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(GetSjisCharLength(c.bytes), c.want);
        EXPECT_EQ(GetMbCharLength(c.bytes), c.want);
    }
    EXPECT_TRUE(IsSjisCodePageActive());
    EndSjisCodePage();
    EXPECT_FALSE(IsSjisCodePageActive());
}

TEST(SjisText, AddBackslashStepsOverTrailBytes) {
    const struct {
        std::string in, want;
    } cases[] = {
        {"", ""},
        {"data", "data\\"},
        {"data\\", "data\\"},
        {"\x95\x5C", "\x95\x5C\\"},             // the character's trail byte is no separator
        {"a\\\x95\x5C", "a\\\x95\x5C\\"},
        {"\x95\x5C\\", "\x95\x5C\\"},
        {"/home/game/", "/home/game/"},          // a Linux folder from the settings store
    };
    for (const auto& c : cases) {
        std::string s = c.in;
        AddBackslash(s);
        EXPECT_EQ(s, c.want) << c.in;
    }
}

TEST(FastMemory, CopiesAndZeroesExactlyCountBytes) {
    for (size_t count : {0, 1, 3, 4, 7, 8, 13}) {
        SCOPED_TRACE(count);
        std::vector<uint8_t> src(16), dst(16, 0xEE);
        for (size_t i = 0; i < src.size(); ++i) src[i] = uint8_t(i + 1);
        FastCopy(dst.data(), src.data(), count);
        for (size_t i = 0; i < dst.size(); ++i) EXPECT_EQ(dst[i], i < count ? src[i] : 0xEE) << i;
        FastZero(dst.data(), count);
        for (size_t i = 0; i < dst.size(); ++i) EXPECT_EQ(dst[i], i < count ? 0 : 0xEE) << i;
    }
}

}  // namespace
