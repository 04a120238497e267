#include "resources/save_slot.h"

#include "platform/files/journaled_file.h"
#include "resources/byte_reader.h"
#include "resources/save_file.h"
#include "tools/testgame/temp_game.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A drawing log of n records with the stage's header; NO_LOG for none (an empty stage).
constexpr size_t NO_LOG = SIZE_MAX;
std::vector<uint8_t> Log(size_t n) {
    // NO_LOG has to leave before the size is worked out: 16 + 68 * SIZE_MAX wraps round to a size
    // that no vector can hold.
    if (n == NO_LOG) return {};
    std::vector<uint8_t> log(16 + 68 * n, 0x11);
    WriteLe32(&log[0], uint32_t(log.size()));
    WriteLe32(&log[4], 16);
    WriteLe32(&log[8], uint32_t(n));
    WriteLe32(&log[12], 68);
    return log;
}

// Neighbouring fields get different fill bytes, so that a field read at a wrong offset shows a
// wrong value.
SaveSlotRecord Record(size_t flagBytes, size_t varCount, size_t logRecords) {
    SaveSlotRecord r;
    r.date = {2026, 12, 6, 19, 7, 30, 15, 999};
    r.thumbnail.assign(SLOT_THUMB_BLOCK_BYTES, 0x22);
    std::strcpy(r.info.data(), "LINE 1");
    std::strcpy(r.info.data() + SLOT_INFO_LINE_BYTES, "LINE 2");
    r.flags.assign(flagBytes, 0xA5);
    for (size_t i = 0; i < varCount; ++i) {
        uint8_t v[4];
        // A variable holds its index plus 1000, so the value tells which one was read: 1000 is the
        // first and 1299 the last of 300.
        WriteLe32(v, uint32_t(i + 1000));
        r.variables.insert(r.variables.end(), v, v + 4);
    }
    r.sound.fill(0x33);
    std::strcpy(r.thumbName.data(), "THUMB");
    r.drawLog = Log(logRecords);
    return r;
}

std::vector<uint8_t> Data(const CSaveFile& file, int n) {
    auto s = file.SectionData(n);
    return {s.begin(), s.end()};
}

}  // namespace

TEST(SaveSlot, TheRecordHasTheGamesLayout) {
    const auto bytes = EncodeSaveSlot(Record(256, 2048, 2));
    // The 29278 fixed bytes are 28440 up to the flags (16 of date, 28264 of thumbnail, 160 of
    // info), 574 of sound, 260 of thumbnail name and 4 for the log's size.
    ASSERT_EQ(bytes.size(), 29278u + 256 + 8192 + 16 + 2 * 68);
    EXPECT_EQ(ReadLe16(&bytes[0]), 2026);
    EXPECT_EQ(ReadLe16(&bytes[14]), 999);
    EXPECT_EQ(bytes[56], 0x22);
    EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[28280]), "LINE 1");
    EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[28360]), "LINE 2");
    EXPECT_EQ(bytes[28440], 0xA5);
    EXPECT_EQ(ReadLe32(&bytes[28440 + 256]), 1000u);
    EXPECT_EQ(bytes[28440 + 256 + 8192], 0x33);
    EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[28440 + 256 + 8192 + 574]), "THUMB");
    EXPECT_EQ(ReadLe32(&bytes[28440 + 256 + 8192 + 834]), 16u + 136u);
}

// A slot as written before the counts were kept in the thumbnail's header.
std::vector<uint8_t> WithoutCounts(std::vector<uint8_t> bytes) {
    // Clears the two 32-bit counts at bytes 24 and 28 of the thumbnail block, which itself starts
    // at 16, after the date. DecodeSaveSlot then has to go by the sizes.
    std::memset(&bytes[16 + 24], 0, 8);
    return bytes;
}

// 256 flag bytes and 2048 variables take 8448 bytes. With a log behind them they must be found
// even if the caller passes 100 or 5000 variables; without one, only when the passed counts
// already fit.
TEST(SaveSlot, SlotsSavedWithOtherCountsAreFoundFromTheirSizes) {
    struct Case { size_t savedFlags, savedVars, nowFlags, nowVars, logRecords; bool found; size_t wantFlags, wantVars; };
    const Case cases[] = {
        {256, 2048, 256, 2048, 3, true, 256, 2048},
        {256, 2048, 256, 2048, 0, true, 256, 2048},   // a log without records
        {256, 2048, 256, 2048, NO_LOG, true, 256, 2048},  // no log, the counts unchanged
        {256, 2048, 256, 100, 3, true, 256, 2048},    // variables dropped since
        {256, 2048, 256, 5000, 3, true, 256, 2048},   // variables added since
        {256, 2048, 1, 2048, 3, true, 256, 2048},     // flags dropped since
        {256, 2048, 256, 100, 0, true, 256, 2048},
        {256, 2048, 256, 100, NO_LOG, false, 0, 0},   // without a log nothing tells the split
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.savedFlags << "/" << c.savedVars << " read as " << c.nowFlags << "/" << c.nowVars);
        const auto bytes = WithoutCounts(EncodeSaveSlot(Record(c.savedFlags, c.savedVars, c.logRecords)));
        const auto r = DecodeSaveSlot(bytes, c.nowFlags, c.nowVars);
        ASSERT_EQ(r.has_value(), c.found);
        if (!r) continue;
        EXPECT_EQ(r->flags.size(), c.wantFlags);
        EXPECT_EQ(r->variables.size(), 4 * c.wantVars);
        EXPECT_EQ(r->drawLog, Log(c.logRecords));
        EXPECT_STREQ(r->thumbName.data(), "THUMB");
    }
}

TEST(SaveSlot, TheCountsTheSlotKeepsTellTheSplitWhateverWasResized) {
    struct Case { size_t savedFlags, savedVars, nowFlags, nowVars, logRecords; };
    const Case cases[] = {
        {32, 300, 64, 300, 3},        // flags grown by a multiple of four bytes
        {64, 300, 32, 300, 3},
        {32, 300, 64, 120, 3},        // both resized
        {32, 300, 64, 120, NO_LOG},
        {256, 2048, 256, 100, NO_LOG},
        {1, 0, 300, 4000, 0},
    };
    // Also in a section longer than the record: a smaller save in the room of a larger one.
    for (size_t tail : {size_t(0), size_t(700)}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.savedFlags << "/" << c.savedVars << " read as " << c.nowFlags << "/"
                                            << c.nowVars << ", " << tail << " bytes after the record");
            auto bytes = EncodeSaveSlot(Record(c.savedFlags, c.savedVars, c.logRecords));
            bytes.resize(bytes.size() + tail, 0);
            const auto r = DecodeSaveSlot(bytes, c.nowFlags, c.nowVars);
            ASSERT_TRUE(r.has_value());
            EXPECT_EQ(r->flags, std::vector<uint8_t>(c.savedFlags, 0xA5));
            ASSERT_EQ(r->variables.size(), 4 * c.savedVars);
            if (c.savedVars) {
                EXPECT_EQ(ReadLe32(&r->variables[4 * (c.savedVars - 1)]), 1000u + c.savedVars - 1);
            }
            EXPECT_EQ(r->drawLog, Log(c.logRecords));
        }
    }
    // Counts that do not fit the slot are not believed: the sizes still find it.
    auto wrong = EncodeSaveSlot(Record(32, 300, 3));
    WriteLe32(&wrong[16 + 24], 36);
    WriteLe32(&wrong[16 + 28], 0xFFFFFFFFu);
    const auto r = DecodeSaveSlot(wrong, 32, 300);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->flags.size(), 32u);
    EXPECT_EQ(r->variables.size(), 1200u);
    // Nor are counts whose log's size field lands on zeros: the record does not end there.
    auto record = Record(32, 300, 3);
    std::fill_n(record.variables.begin() + 4 * 218, 8, 0);
    auto zeros = EncodeSaveSlot(record);
    WriteLe32(&zeros[16 + 28], 10);
    const auto z = DecodeSaveSlot(zeros, 32, 300);
    ASSERT_TRUE(z.has_value());
    EXPECT_EQ(z->variables.size(), 1200u);
    EXPECT_EQ(z->drawLog, Log(3));
}

TEST(SaveSlot, DamagedSectionsAreRefusedAndTextsAlwaysEnd) {
    const auto good = EncodeSaveSlot(Record(256, 2048, 2));
    // Offset of the log's size word; the log starts 4 bytes later and keeps its record count 8
    // bytes in. The last case claims 1000 records, 68016 bytes, in a log of 152; the one before it
    // claims a size that would wrap a 32-bit sum with the offset.
    const size_t logSize = 28440 + 256 + 8192 + 834;
    struct Case { const char* what; std::function<void(std::vector<uint8_t>&)> damage; };
    const Case cases[] = {
        {"shorter than the fixed part", [](auto& b) { b.resize(29277); }},
        {"cut inside the log", [](auto& b) { b.resize(b.size() - 1); }},
        {"log size near 4 GB", [&](auto& b) { WriteLe32(&b[logSize], 0xFFFFFFF0u); }},
        {"log count past the log", [&](auto& b) { WriteLe32(&b[logSize + 4 + 8], 1000); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto bytes = good;
        c.damage(bytes);
        EXPECT_FALSE(DecodeSaveSlot(bytes, 256, 2048).has_value());
    }
    // A recorded size larger than the record (a rewrite with a smaller log) still reads.
    auto longer = good;
    longer.resize(good.size() + 500, 0);
    EXPECT_TRUE(DecodeSaveSlot(longer, 256, 2048).has_value());

    auto unterminated = good;
    // Both 80-byte info lines and the 260-byte name are filled to their last byte, so the ending
    // zero has to come from the decoder and costs one character each: 79 and 259 remain.
    std::memset(&unterminated[28280], 'x', 160);
    std::memset(&unterminated[28440 + 256 + 8192 + 574], 'y', 260);
    const auto r = DecodeSaveSlot(unterminated, 256, 2048);
    ASSERT_TRUE(r);
    EXPECT_EQ(std::strlen(r->info.data()), 79u);
    EXPECT_EQ(std::strlen(r->info.data() + 80), 79u);
    EXPECT_EQ(std::strlen(r->thumbName.data()), 259u);
    char info[160];
    ASSERT_TRUE(ReadSlotInfo(unterminated, info));
    EXPECT_EQ(info[79], 0);
    EXPECT_EQ(info[159], 0);
    EXPECT_FALSE(ReadSlotInfo(std::span<const uint8_t>(good.data(), 28439), info));
}

TEST(SaveSlot, NewestAndQuickSlotsByDate) {
    tools::TempGame game;
    CSaveFile file;
    ASSERT_TRUE(file.Open(game.Path("QUELB.SAV")));
    // ASSERT_TRUE returns only from this lambda, so after a failed write the test still runs on to
    // the searches.
    auto put = [&](int slot, SlotDate d) {
        auto r = Record(4, 4, 0);
        r.date = d;
        ASSERT_TRUE(file.ReplaceSection(slot, uint32_t(slot + 3), EncodeSaveSlot(r)));
    };
    EXPECT_EQ(FindNewestSaveSlot(file), -1);
    EXPECT_EQ(FindQuickSaveSlot(file, false), -1);
    EXPECT_EQ(FindQuickSaveSlot(file, true), 50);
    put(3, {2026, 1, 0, 2, 10, 0, 0, 0});
    put(8, {2026, 1, 0, 2, 10, 0, 0, 500});  // the same second: the lower slot stays newest
    put(5, {2025, 12, 0, 31, 23, 59, 59, 0});
    put(9, {});                               // all zero: never chosen
    put(50, {2026, 1, 0, 2, 10, 0, 0, 2});
    put(51, {2026, 1, 0, 2, 10, 0, 0, 1});
    EXPECT_EQ(FindNewestSaveSlot(file), 3);
    // Unlike the search above, this one tells milliseconds apart: slot 50 has 2 and slot 51 has 1,
    // so 50 is the newest. With true the search gives a slot to write, here the first unused one,
    // 52.
    EXPECT_EQ(FindQuickSaveSlot(file, false), 50);
    EXPECT_EQ(FindQuickSaveSlot(file, true), 52);
    for (int n = 52; n < 60; ++n) put(n, {2026, 1, 0, 3, 0, 0, 0, 0});
    EXPECT_EQ(FindQuickSaveSlot(file, true), 51);  // all used: the oldest, by milliseconds
    EXPECT_EQ(FindQuickSaveSlot(file, false), 52);
    EXPECT_FALSE(IsSaveSlotUsed(file, -1));
    EXPECT_FALSE(IsSaveSlotUsed(file, 60));
}

TEST(SaveFile, AReplacedSectionIsAllOrNothing) {
    // Rewritten in place, grown (which moves the sections after it) and appended.
    struct Case { int slot; size_t size; };
    const Case cases[] = {{0, 900}, {0, 90000}, {2, 500}};
    for (bool background : {false, true}) {
        for (const auto& c : cases) {
            // The steps are counted through as integers, so the enumerators from JOURNAL_WRITE to
            // JOURNAL_CLEAR have to stay consecutive.
            for (int step = platform::JOURNAL_WRITE; step <= platform::JOURNAL_CLEAR; ++step) {
                SCOPED_TRACE(testing::Message() << "slot " << c.slot << " size " << c.size << " step " << step
                                                << (background ? " background" : ""));
                tools::TempGame game;
                const std::string path = game.Path("QUELB.SAV");
                std::vector<uint8_t> before0(1000, 1), before1(700, 2);
                {
                    CSaveFile file;
                    ASSERT_TRUE(file.Open(path));
                    file.SetBackgroundWrites(background);
                    ASSERT_TRUE(file.ReplaceSection(0, 3, before0));
                    ASSERT_TRUE(file.ReplaceSection(1, 4, before1));
                    const uint64_t size = file.FileSize();
                    bool failed = false;
                    // The assignment yields true as it sets the flag, so the fault strikes at the
                    // first call with this step and lets later ones pass.
                    file.SetCommitFault([&](int s) { return s == step && !failed && (failed = true); });
                    EXPECT_FALSE(file.ReplaceSection(c.slot, uint32_t(c.slot + 3), std::vector<uint8_t>(c.size, 9)));
                    EXPECT_EQ(Data(file, 0), before0);
                    EXPECT_EQ(Data(file, 1), before1);
                    EXPECT_FALSE(file.SectionExists(2));
                    EXPECT_EQ(file.FileSize(), size);
                    // The file goes on working.
                    file.SetCommitFault({});
                    EXPECT_TRUE(file.ReplaceSection(3, 6, std::vector<uint8_t>(10, 3)));
                }
                // The first object is gone by now, so this one has just what is on disk to go by.
                CSaveFile again;
                ASSERT_TRUE(again.Open(path));
                EXPECT_EQ(Data(again, 0), before0);
                EXPECT_EQ(Data(again, 1), before1);
                EXPECT_FALSE(again.SectionExists(2));
                EXPECT_EQ(Data(again, 3), std::vector<uint8_t>(10, 3));
                EXPECT_EQ(again.Section(0).size, 1000u);
            }
        }
    }
}
