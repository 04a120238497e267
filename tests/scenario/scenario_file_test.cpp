/*
 * Checks how a scenario file is turned into a loaded image, from the key hidden in the cipher
 * table up to the finished code and labels. Files are made by the builder or by hand; parsing
 * removes the cipher if the file carries its marker, undoes the byte transform chosen by the tag
 * and checks the header and labels. A refused file leaves the image passed in as it was. The tests
 * with a changed key use cipher objects of their own, so the shared one keeps its key for the
 * others.
 */
#include "scenario/scenario_cipher.h"
#include "scenario/scenario_file.h"
#include "tools/scenario/scenario_builder.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using tools::ScenarioBuilder;
using tools::ScenarioFileOptions;

// Gives two labels, one at the start of the code and one after the first instruction. Nothing
// jumps to the second, but it still has to appear in the label table.
ScenarioBuilder SampleProgram() {
    ScenarioBuilder b;
    b.Mark("top");
    b.Add(0x41).W(3).Lit(5);
    b.Mark("next");
    b.Add(0x04).Label("top");
    b.Add(0x00);
    return b;
}

TEST(CScenarioCipher, BuiltInTableAndKey) {
    CScenarioCipher cipher;
    EXPECT_TRUE(cipher.CheckKeyTable());
    const std::string key = cipher.ExtractKey();
    EXPECT_GE(key.size(), 1u);
    EXPECT_LE(key.size(), 16u);
    // Every hidden character is one of the alphabet.
    for (char c : key) EXPECT_NE(cipher.Key().alphabet.find(c), std::string::npos);
}

TEST(CScenarioCipher, Helpers) {
    CScenarioCipher cipher;
    const std::string& a = cipher.Key().alphabet;
    // Indexes wrap at the 36 characters in both directions, so sums and differences of two indexes
    // can be passed in without reducing them first.
    EXPECT_EQ(cipher.IndexToChar(0), a[0]);
    EXPECT_EQ(cipher.IndexToChar(36), a[0]);
    EXPECT_EQ(cipher.IndexToChar(-1), a[35]);
    for (int i = 0; i < 36; ++i) EXPECT_EQ(cipher.CharToIndex(a[size_t(i)]), i);
    // Picks a letter from the alphabet, whichever of the two places holds one, to show that lower
    // case counts as upper case. A character outside the alphabet gives 0, the same as the first
    // character.
    const char upper = a[20] >= 'A' ? a[20] : a[21];
    EXPECT_EQ(cipher.CharToIndex(char(upper - 'A' + 'a')), cipher.CharToIndex(upper));
    EXPECT_EQ(cipher.CharToIndex('#'), 0);

    EXPECT_EQ(CScenarioCipher::ParseHex("1F", 2), 0x1Fu);
    EXPECT_EQ(CScenarioCipher::ParseHex("0G", 2), 16u);  // letters go on past F
    // A width of 0 reads up to the first character that is no digit or letter; any other width
    // stops after that many.
    EXPECT_EQ(CScenarioCipher::ParseHex("12#4", 0), 0x12u);
    EXPECT_EQ(CScenarioCipher::ParseHex("ABCD", 2), 0xABu);
}

TEST(CScenarioCipher, RefusesKeyLengthsOutsideOneToSixteen) {
    // Rewrites the partners of the length pairs so the hidden length reads 00 and 11 (17).
    for (const char* digits : {"00", "11"}) {
        CipherKey key = BuiltInCipherKey();
        CScenarioCipher probe;
        for (int i = 0; i < 2; ++i) {
            // A hidden digit is the index of the partner, 1024 places on, minus the index of the
            // pair's own character. The partner is therefore set to the sum of the wanted digit
            // and that index: for digit 1 and index 35 the sum 36 wraps to index 0. The digits are
            // read as hex, so 11 means 17, one above the limit.
            const size_t pair = CScenarioCipher::LENGTH_PAIR + size_t(i);
            const int want = probe.CharToIndex(digits[i]);
            key.table[1024 + pair] = probe.IndexToChar(want + probe.CharToIndex(key.table[pair]));
        }
        CScenarioCipher cipher;
        cipher.SetKey(key);
        EXPECT_TRUE(cipher.ExtractKey().empty()) << digits;
        EXPECT_FALSE(cipher.CheckKeyTable()) << digits;
    }
}

TEST(CScenarioCipher, DamagedTableRefusesEncipheredFilesOnly) {
    CipherKey key = BuiltInCipherKey();
    // The replacement differs from the old character whatever that was, so the table is sure to be
    // damaged.
    key.table[5] = key.table[5] == 'A' ? 'B' : 'A';
    CScenarioCipher damaged;
    damaged.SetKey(key);
    EXPECT_FALSE(damaged.CheckKeyTable());

    CScenarioCipher good;
    auto file = SampleProgram().File({.encipher = true}, &good);
    ScenarioImage image;
    // The file was enciphered with the good key, but the damaged table alone is reason to refuse
    // it. A plain file needs no key and loads with the same cipher.
    EXPECT_EQ(ParseScenarioFile(file, damaged, "A.isf", image), ScenarioFileError::Refused);
    auto plain = SampleProgram().File({}, &good);
    EXPECT_EQ(ParseScenarioFile(plain, damaged, "A.isf", image), ScenarioFileError::None);
}

TEST(CScenarioCipher, KeyFileRoundTripAndErrors) {
    const std::string text = FormatCipherKeyFile(BuiltInCipherKey());
    std::string error;
    auto key = ParseCipherKeyFile(text, &error);
    ASSERT_TRUE(key) << error;
    EXPECT_EQ(key->table, BuiltInCipherKey().table);
    EXPECT_EQ(key->alphabet, BuiltInCipherKey().alphabet);
    EXPECT_EQ(key->marker, BuiltInCipherKey().marker);
    EXPECT_EQ(key->mask, BuiltInCipherKey().mask);

    // In order: an empty text, one without its mask line, an alphabet that has Y twice and no Z,
    // an unknown name at the end, and a table that is far too short.
    const std::string bad[] = {
        "",
        text.substr(0, text.find("\nmask")),
        "alphabet=0123456789ABCDEFGHIJKLMNOPQRSTUVWXYY\n" + text.substr(text.find("\nmarker")),
        text + "extra=1\n",
        "table=ABC\n",
    };
    for (const std::string& b : bad) EXPECT_FALSE(ParseCipherKeyFile(b, &error)) << b.substr(0, 40);
}

// The descrambling itself, checked against the rule written out by hand:
// byte i of block b is XORed with key[k] combined with row b mod 64.
TEST(CScenarioCipher, GoldenDescrambling) {
    CScenarioCipher cipher;
    const std::string key = cipher.ExtractKey();
    const std::string& table = cipher.Key().table;
    // Three whole blocks and 5 bytes more, so the key starts over several times and each block
    // takes another row of the table.
    std::vector<uint8_t> plain(3 * key.size() + 5);
    std::iota(plain.begin(), plain.end(), uint8_t(1));
    std::vector<uint8_t> expected = plain;
    for (size_t i = 0; i < expected.size(); ++i) {
        const size_t block = i / key.size(), k = i % key.size();
        // The two indexes are added, wrapped at 36 and turned back into a character, and it is
        // that character which is XORed, not its index. Rows are 16 wide even where the key is
        // shorter.
        const char mixed = cipher.IndexToChar(cipher.CharToIndex(key[k]) + cipher.CharToIndex(table[16 * (block % 64) + k]));
        expected[i] ^= uint8_t(mixed);
    }
    auto enciphered = cipher.Encipher(plain);
    // Enciphering appends the 16 marker characters, each XORed with the mask. Decode finds them
    // there and then restores the bytes in place.
    ASSERT_EQ(enciphered.size(), plain.size() + 16);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), enciphered.begin()));
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(uint8_t(enciphered[plain.size() + i] ^ cipher.Key().mask), cipher.Key().marker[i]);
    EXPECT_TRUE(cipher.Decode("A.isf", enciphered.data(), enciphered.size()));
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), enciphered.begin()));
}

TEST(ScenarioFile, TransformsRoundTrip) {
    for (uint16_t tag : {uint16_t(ISF_TAG_NOT), uint16_t(ISF_TAG_ROR2), uint16_t(ISF_TAG_XOR)}) {
        for (bool encipher : {false, true}) {
            std::vector<uint32_t> labels;
            // Code gives the plain bytes and fills in the label offsets, so each stored form is
            // compared with what the program was before any transform.
            const auto code = SampleProgram().Code(labels, nullptr);
            ASSERT_TRUE(code);
            const auto file = SampleProgram().File({.tag = tag, .key = 0xa7, .messageCount = 9, .encipher = encipher});
            ScenarioImage image;
            ASSERT_EQ(ParseScenarioFile(file, theScenarioCipher, "A.isf", image), ScenarioFileError::None) << tag;
            EXPECT_EQ(image.code, *code);
            EXPECT_EQ(image.labels, labels);
            EXPECT_EQ(image.messageCount, 9u);
            EXPECT_EQ(image.tag, tag);
        }
    }
}

TEST(ScenarioFile, StoredFormsFollowTheTagRules) {
    ScenarioBuilder b;
    b.Raw(std::string("\x81\x01", 2));
    const auto ror = b.File({.tag = ISF_TAG_ROR2});
    EXPECT_EQ(ror[12], 0x06);  // 0x81 rotated left by 2
    EXPECT_EQ(ror[4], 0x95);   // the tag is stored high byte first
    EXPECT_EQ(ror[5], 0x97);
    const auto inv = b.File({.tag = ISF_TAG_NOT});
    EXPECT_EQ(inv[12], 0x7e);
    const auto x = b.File({.tag = ISF_TAG_XOR, .key = 0x0f});
    // 0x81 ^ 0x0f is 0x8e. The key byte itself is stored at offset 6, where the loader finds it.
    EXPECT_EQ(x[12], 0x8e);
    EXPECT_EQ(x[6], 0x0f);
}

std::vector<uint8_t> Header(uint32_t codeOffset, uint16_t tag, size_t total) {
    // The buffer has at least 12 bytes while the fields are written and is cut only afterwards, so
    // a total of 9 or 10 cannot cause writes past its end. Only the low two bytes of the offset
    // are set, which is enough for the small values used here.
    std::vector<uint8_t> f(std::max<size_t>(total, 12), 0);
    f[0] = uint8_t(codeOffset);
    f[1] = uint8_t(codeOffset >> 8);
    f[4] = uint8_t(tag >> 8);
    f[5] = uint8_t(tag);
    f.resize(total);
    return f;
}

TEST(ScenarioFile, RefusesBadFiles) {
    // Files are written with the NOT tag over zero bytes, so the label table reads 0xFFFFFFFF
    // unless a test wants otherwise; the plain XOR tag with key 0 keeps bytes as they stand.
    struct Case {
        std::vector<uint8_t> file;
        ScenarioFileError error;
        const char* why;
    } cases[] = {
        {std::vector<uint8_t>(9, 0), ScenarioFileError::TooShort, "below 10 bytes"},
        {Header(12, ISF_TAG_DEBUG, 20), ScenarioFileError::DebugMode, "debug scenario"},
        {Header(12, 0x1234, 20), ScenarioFileError::UnknownTag, "unknown tag"},
        {Header(8, ISF_TAG_XOR, 20), ScenarioFileError::BadHeader, "code offset inside the header"},
        {Header(40, ISF_TAG_XOR, 20), ScenarioFileError::BadHeader, "code offset beyond the file"},
        {Header(14, ISF_TAG_XOR, 20), ScenarioFileError::BadHeader, "label table of 2 bytes"},
        {Header(16, ISF_TAG_NOT, 20), ScenarioFileError::BadLabel, "label beyond the code"},
        {[] {
             // The message count is stored low byte first and byte 11 is its top byte, so 0x02
             // there stands for 2 * 2^24.
             auto f = Header(12, ISF_TAG_XOR, 20);
             f[11] = 0x02;  // 2^25 messages
             return f;
         }(),
         ScenarioFileError::BadHeader, "message count beyond 2^24"},
    };
    for (const Case& c : cases) {
        ScenarioImage image;
        image.code = {1, 2, 3};
        EXPECT_EQ(ParseScenarioFile(c.file, theScenarioCipher, "A.isf", image), c.error) << c.why;
        EXPECT_EQ(image.code.size(), 3u) << c.why << ": the old image must stay";
    }
}

TEST(ScenarioFile, EdgeSizes) {
    ScenarioImage image;
    // A 10-byte file reads zero padding as the rest of its header: no labels, empty code.
    EXPECT_EQ(ParseScenarioFile(Header(12, ISF_TAG_XOR, 10), theScenarioCipher, "A.isf", image), ScenarioFileError::None);
    EXPECT_TRUE(image.code.empty());
    EXPECT_TRUE(image.labels.empty());
    // A label at the very end of the code is allowed.
    auto atEnd = Header(16, ISF_TAG_XOR, 18);
    // The table from 12 to 16 holds one label and leaves 2 bytes of code, so a label of 2 equals
    // the code size.
    atEnd[12] = 2;
    EXPECT_EQ(ParseScenarioFile(atEnd, theScenarioCipher, "A.isf", image), ScenarioFileError::None);
    EXPECT_EQ(image.labels, std::vector<uint32_t>{2});
    // Files too short to carry a marker are plain, whatever their tail holds.
    std::vector<uint8_t> shortFile = Header(12, ISF_TAG_XOR, 27);
    EXPECT_EQ(ParseScenarioFile(shortFile, theScenarioCipher, "A.isf", image), ScenarioFileError::None);
    EXPECT_EQ(image.code.size(), 15u);
}

}  // namespace
