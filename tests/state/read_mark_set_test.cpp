#include "state/read_mark_set.h"

#include "resources/byte_reader.h"
#include "resources/save_file.h"
#include "tools/testgame/temp_game.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(ReadMarkSet, SelectCreatesGrowsAndKeepsOrder) {
    CReadMarkSet marks;
    ASSERT_TRUE(marks.Select("M02", 10));
    EXPECT_EQ(marks.EntryBytes(0), 4u);
    ASSERT_TRUE(marks.Select("m02", 40));
    EXPECT_EQ(marks.EntryCount(), 1u);
    EXPECT_EQ(marks.EntryBytes(0), 8u);
    ASSERT_TRUE(marks.Select("A01", 300));  // before every entry: the head
    EXPECT_EQ(marks.EntryName(0), "A01");
    EXPECT_EQ(marks.EntryBytes(0), 40u);    // (300 / 8 down to a multiple of 4) + 4
    ASSERT_TRUE(marks.Select("Z9", 1));
    ASSERT_TRUE(marks.Select("b", 1));
    std::vector<std::string> names;
    for (size_t i = 0; i < marks.EntryCount(); ++i) names.push_back(marks.EntryName(i));
    EXPECT_EQ(names, (std::vector<std::string>{"A01", "b", "M02", "Z9"}));
}

TEST(ReadMarkSet, MarksBelongToTheSelectedScenario) {
    CReadMarkSet marks;
    EXPECT_FALSE(marks.IsRead(0));
    marks.MarkRead(0);  // nothing selected
    marks.Select("ONE", 64);  // 12 bytes: 96 bits
    marks.MarkRead(5);
    marks.MarkRead(95);
    marks.MarkRead(96);  // beyond the entry: ignored
    marks.MarkRead(9999);
    EXPECT_TRUE(marks.IsRead(5));
    EXPECT_TRUE(marks.IsRead(95));
    EXPECT_FALSE(marks.IsRead(96));
    marks.Select("TWO", 64);
    EXPECT_FALSE(marks.IsRead(5));
    marks.Select("TWO", 0);  // a count of 0 keeps the selection
    marks.MarkRead(1);
    marks.Select("one", 64);
    EXPECT_TRUE(marks.IsRead(5));
    EXPECT_FALSE(marks.IsRead(1));
}

TEST(ReadMarkSet, ImageLayoutAndRoundTrip) {
    CReadMarkSet marks;
    marks.Select("BBB", 33);  // 8 bytes
    marks.Select("AAA", 1);   // 4 bytes
    marks.MarkRead(0);
    marks.Select("bbb", 33);
    marks.MarkRead(32);
    const auto image = marks.BuildImage();
    ASSERT_EQ(image.size(), 76u);
    EXPECT_EQ(marks.GetImageSize(), 76u);
    EXPECT_EQ(ReadLe32(&image[0]), 76u);
    EXPECT_EQ(ReadLe32(&image[4]), 2u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[8])), "AAA");
    EXPECT_EQ(ReadLe32(&image[28]), 4u);
    EXPECT_EQ(ReadLe32(&image[32]), 64u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[36])), "BBB");
    EXPECT_EQ(ReadLe32(&image[56]), 8u);
    EXPECT_EQ(ReadLe32(&image[60]), 68u);
    EXPECT_EQ(image[64], 0x01);
    EXPECT_EQ(image[72], 0x01);

    CReadMarkSet back;
    ASSERT_TRUE(back.ReadImage(image));
    EXPECT_EQ(back.BuildImage(), image);
    back.Select("AAA", 1);
    EXPECT_TRUE(back.IsRead(0));
}

TEST(ReadMarkSet, DamagedImagesKeepOnlyGoodRecords) {
    CReadMarkSet marks;
    marks.Select("GOOD", 32);
    marks.Select("ZED", 32);
    const auto image = marks.BuildImage();
    struct Case { const char* what; size_t at; uint32_t value; bool whole; size_t entries; };
    const Case cases[] = {
        {"size beyond the bytes", 0, 1000, false, 0},
        {"size below the header", 0, 7, false, 0},
        {"count beyond the records", 4, 0x10000000, false, 2},
        {"bits beyond the image", 8 + 28 + 24, 0xFFFFFFF0, false, 1},
        {"byte count beyond the image", 8 + 20, 1000, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto bad = image;
        WriteLe32(&bad[c.at], c.value);
        CReadMarkSet back;
        EXPECT_EQ(back.ReadImage(bad), c.whole);
        EXPECT_EQ(back.EntryCount(), c.entries);
    }
    // A name without its zero is cut at 19 bytes.
    auto unterminated = image;
    std::fill(unterminated.begin() + 8, unterminated.begin() + 28, uint8_t('N'));
    CReadMarkSet back;
    ASSERT_TRUE(back.ReadImage(unterminated));
    EXPECT_EQ(back.EntryName(0), std::string(19, 'N'));
    EXPECT_FALSE(back.ReadImage(std::span<const uint8_t>(image).first(7)));
}

TEST(ReadMarkSet, PersistsInTheSaveFile) {
    tools::TempGame game;
    CSaveFile file;
    ASSERT_TRUE(file.Open(game.Path("QUELB.SAV")));
    CReadMarkSet marks;
    EXPECT_FALSE(LoadReadMarks(marks, file));
    marks.Select("START", 100);
    marks.MarkRead(42);
    ASSERT_TRUE(SaveReadMarks(marks, file));
    EXPECT_EQ(file.Section(63).kind, 2u);
    EXPECT_EQ(file.Section(63).size, marks.GetImageSize());
    // A smaller image keeps the section's size; a larger one grows it.
    CReadMarkSet fewer;
    fewer.Select("S", 1);
    ASSERT_TRUE(SaveReadMarks(fewer, file));
    EXPECT_EQ(file.Section(63).size, marks.GetImageSize());
    marks.Select("TITLE", 2000);
    ASSERT_TRUE(SaveReadMarks(marks, file));
    EXPECT_EQ(file.Section(63).size, marks.GetImageSize());
    file.Close();

    ASSERT_TRUE(file.Open(game.Path("QUELB.SAV")));
    CReadMarkSet back;
    ASSERT_TRUE(LoadReadMarks(back, file));
    back.Select("start", 100);
    EXPECT_TRUE(back.IsRead(42));
    EXPECT_FALSE(back.IsRead(41));
}

namespace {

// An image as a file holds it: records in the given order, each entry's bits given.
std::vector<uint8_t> ImageOf(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& entries) {
    std::vector<uint8_t> image(8 + 28 * entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        uint8_t* record = &image[8 + 28 * i];
        std::memcpy(record, entries[i].first.data(), entries[i].first.size());
        WriteLe32(record + 20, uint32_t(entries[i].second.size()));
        WriteLe32(record + 24, uint32_t(image.size()));
        image.insert(image.end(), entries[i].second.begin(), entries[i].second.end());
    }
    WriteLe32(&image[0], uint32_t(image.size()));
    WriteLe32(&image[4], uint32_t(entries.size()));
    return image;
}

std::vector<std::string> Names(const CReadMarkSet& marks) {
    std::vector<std::string> names;
    for (size_t i = 0; i < marks.EntryCount(); ++i) names.push_back(marks.EntryName(i));
    return names;
}

}  // namespace

TEST(ReadMarkSet, FindsEntriesInTheGamesOwnOrderAndNeverTwice) {
    // The game sorted "_" before digits: a plain ASCII search missed A1.ISF here.
    const auto image = ImageOf({{"A_1.ISF", {0, 0, 0, 0}}, {"A1.ISF", {0x01, 0, 0, 0}}});
    CReadMarkSet marks;
    ASSERT_TRUE(marks.ReadImage(image));
    ASSERT_TRUE(marks.Select("a1.isf", 10));
    EXPECT_TRUE(marks.IsRead(0));
    EXPECT_EQ(marks.EntryCount(), 2u);
    EXPECT_EQ(marks.BuildImage(), image);

    // Entries written twice by an older build become one, with the marks of both.
    CReadMarkSet merged;
    ASSERT_TRUE(merged.ReadImage(ImageOf({{"A1.ISF", {0x01, 0, 0, 0}}, {"A_1.ISF", {0, 0, 0, 0}},
                                          {"a1.isf", {0x04, 0, 0, 0, 0x80, 0, 0, 0}}})));
    EXPECT_EQ(Names(merged), (std::vector<std::string>{"A_1.ISF", "A1.ISF"}));
    merged.Select("A1.ISF", 1);
    EXPECT_TRUE(merged.IsRead(0));
    EXPECT_TRUE(merged.IsRead(2));
    EXPECT_TRUE(merged.IsRead(39));
    EXPECT_EQ(merged.EntryBytes(1), 8u);

    // New entries go where the game's order puts them, whatever order they come in.
    struct Case { const char* before; const char* after; };
    const Case cases[] = {
        {"A_1", "A1"},      // punctuation before digits
        {"A1", "AB"},       // digits before letters
        {"a", "B"},         // letters without regard to case
        {"AB", "A-B"},      // a hyphen counts only when all else is equal
        {"A-C", "AD"},
        {"A~", "A+"},       // "+" after the other punctuation
        {"Z", "\x82\xa0"},  // Shift-JIS after every letter
        {"AB", "ABC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " / " + c.after);
        CReadMarkSet order;
        order.Select(c.after, 1);
        order.Select(c.before, 1);
        order.Select(c.after, 1);
        EXPECT_EQ(Names(order), (std::vector<std::string>{c.before, c.after}));
    }
}
