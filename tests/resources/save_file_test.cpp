#include "resources/save_file.h"

#include "platform/files/journaled_file.h"
#include "resources/byte_reader.h"
#include "tools/packs/save_writer.h"
#include "tools/testgame/temp_game.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <numeric>

namespace {

// Counts up from the seed and wraps after 255, so Fill(20, 200) holds 200 to 219. Sections filled
// from different seeds can be told apart, and bytes moved by the wrong distance show up.
std::vector<uint8_t> Fill(size_t n, uint8_t seed) {
    std::vector<uint8_t> v(n);
    std::iota(v.begin(), v.end(), seed);
    return v;
}

// Returns a copy, so that it compares with == against a vector and doesn't depend on the section
// staying where it is.
std::vector<uint8_t> Data(const CSaveFile& file, int n) {
    auto span = file.SectionData(n);
    return {span.begin(), span.end()};
}

uint32_t Le32(const std::vector<uint8_t>& bytes, size_t at) { return ReadLe32(&bytes[at]); }

}  // namespace

TEST(SaveFile, ANewFileHoldsTheDefaultHeader) {
    tools::TempGame game;
    const std::string path = game.Path("QUELB.SAV");
    CSaveFile file;
    ASSERT_TRUE(file.Open(path));
    EXPECT_TRUE(file.DamageReport().empty());
    // 7440 is the 3344 bytes before the directory plus 64 entries of 64 bytes, so a new file is
    // all header and no section data.
    std::vector<uint8_t> want(7440, 0);
    WriteLe32(&want[0], 7440);
    WriteLe32(&want[4], 64);
    want[2888] = 13;
    want[2891] = 1;
    for (int i = 3088; i <= 3342; ++i) want[size_t(i)] = 3;
    EXPECT_EQ(game.ReadFile("QUELB.SAV"), want);
    // The reserved bytes become 0xFF with the next directory write.
    ASSERT_TRUE(file.WriteDirectory());
    for (int i = 8; i <= 2887; ++i) want[size_t(i)] = 0xFF;
    EXPECT_EQ(game.ReadFile("QUELB.SAV"), want);
    EXPECT_EQ(GetSaveDataOffset(true), 7440u);
    EXPECT_EQ(GetSaveDataOffset(false), 4u);
}

TEST(SaveFile, SettingsSurviveAReopen) {
    tools::TempGame game;
    const std::string path = game.Path("QUELB.SAV");
    {
        // The scope closes the file before it is opened again; while this object held it, the
        // second Open would be refused.
        CSaveFile file;
        ASSERT_TRUE(file.Open(path));
        file.Header().effectSpeed = 40;
        file.Header().voice[7] = 0;
        ASSERT_TRUE(file.WriteDirectory());
    }
    CSaveFile file;
    ASSERT_TRUE(file.Open(path));
    EXPECT_EQ(file.Header().effectSpeed, 40);
    EXPECT_EQ(file.Header().voice[7], 0);
    // The neighbour still has its default, so only the one changed voice entry was affected.
    EXPECT_EQ(file.Header().voice[8], 3);
}

TEST(SaveFile, SectionsAreAppendedAndGrown) {
    tools::TempGame game;
    CSaveFile file;
    ASSERT_TRUE(file.Open(game.Path("QUELB.SAV")));
    const auto a = Fill(50, 1), b = Fill(30, 100), c = Fill(20, 200);
    ASSERT_TRUE(file.StoreSection(3, 6, a));
    ASSERT_TRUE(file.StoreSection(63, 2, b));
    ASSERT_TRUE(file.StoreSection(10, 13, c));
    // Data is placed in the order the sections are stored, not by number: 3 at 7440, 63 at 7440 +
    // 50 and 10 at 7490 + 30.
    EXPECT_EQ(file.Section(3).offset, 7440u);
    EXPECT_EQ(file.Section(63).offset, 7490u);
    EXPECT_EQ(file.Section(10).offset, 7520u);
    EXPECT_EQ(file.Section(10).kind, 13u);
    EXPECT_EQ(file.FileSize(), 7540u);

    // Growing the first by 100 moves the others' data and offsets up by 100.
    ASSERT_TRUE(file.GrowSection(3, 150));
    EXPECT_EQ(file.Section(3).offset, 7440u);
    EXPECT_EQ(file.Section(3).size, 150u);
    EXPECT_EQ(file.Section(63).offset, 7590u);
    EXPECT_EQ(file.Section(10).offset, 7620u);
    EXPECT_EQ(Data(file, 63), b);
    EXPECT_EQ(Data(file, 10), c);
    // Growing to a smaller or equal size changes nothing.
    ASSERT_TRUE(file.GrowSection(3, 150));
    ASSERT_TRUE(file.GrowSection(3, 10));
    EXPECT_EQ(file.Section(3).size, 150u);
    EXPECT_EQ(file.FileSize(), 7640u);
    ASSERT_TRUE(file.WriteDirectory());

    // Rewriting a slot with more bytes keeps its offset; a smaller one keeps the size.
    const auto bigger = Fill(170, 7);
    ASSERT_TRUE(file.StoreSection(3, 6, bigger));
    EXPECT_EQ(file.Section(3).offset, 7440u);
    // Going from 150 to 170 bytes pushes the next section up by 20, from 7590 to 7610.
    EXPECT_EQ(file.Section(63).offset, 7610u);
    const auto smaller = Fill(5, 9);
    ASSERT_TRUE(file.StoreSection(63, 2, smaller));
    EXPECT_EQ(file.Section(63).size, 30u);

    const auto bytes = game.ReadFile("QUELB.SAV");
    // 7440 + 170 + 30 + 20. Section 10 lies last, so its 20 bytes start at 7640.
    EXPECT_EQ(bytes.size(), 7660u);
    // Directory entry n starts at 3344 + 64 x n and holds the offset, the size at +4 and the kind
    // at +8, in little-endian order.
    EXPECT_EQ(Le32(bytes, 3344 + 64 * 3), 7440u);
    EXPECT_EQ(Le32(bytes, 3344 + 64 * 3 + 4), 170u);
    EXPECT_EQ(Le32(bytes, 3344 + 64 * 63), 7610u);
    EXPECT_EQ(Le32(bytes, 3344 + 64 * 63 + 8), 2u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 7640, bytes.end()), c);
    EXPECT_FALSE(file.SectionExists(62));
}

TEST(SaveFile, ASlotKeepsItsRoomAndFirstUsesTheBytesNobodyOwns) {
    // An older version recorded slot 0's last, smaller size: 40 bytes before slot 1 belong to nobody.
    tools::TempGame game;
    const std::string path = game.Path("QUELB.SAV");
    tools::SaveFileLayout layout;
    layout.sections = {{0, Fill(100, 1), std::nullopt, 60u, std::nullopt},
                       {1, Fill(50, 2), std::nullopt, std::nullopt, std::nullopt}};
    game.AddFile("QUELB.SAV", tools::WriteSaveFile(layout));
    {
        CSaveFile file;
        ASSERT_TRUE(file.Open(path));
        ASSERT_TRUE(file.ReplaceSection(0, 3, Fill(90, 3)));
        EXPECT_EQ(file.Section(1).offset, 7540u) << "the unowned bytes took the growth";
        EXPECT_EQ(file.FileSize(), 7590u);
        ASSERT_TRUE(file.ReplaceSection(0, 3, Fill(30, 4)));
        EXPECT_EQ(file.Section(0).size, 90u) << "a smaller save keeps the room";
    }
    CSaveFile file;
    ASSERT_TRUE(file.Open(path));
    EXPECT_EQ(file.Section(0).size, 90u);
    const auto kept = Data(file, 0);
    ASSERT_EQ(kept.size(), 90u);
    EXPECT_EQ(std::vector<uint8_t>(kept.begin(), kept.begin() + 30), Fill(30, 4));
    EXPECT_EQ(std::vector<uint8_t>(kept.begin() + 30, kept.end()), std::vector<uint8_t>(60, 0)) << "the rest is zero";
    ASSERT_TRUE(file.ReplaceSection(0, 3, Fill(80, 5)));
    EXPECT_EQ(file.FileSize(), 7590u);
    // Past its room the slot moves only what follows by what it lacks.
    ASSERT_TRUE(file.ReplaceSection(0, 3, Fill(120, 6)));
    EXPECT_EQ(file.Section(1).offset, 7560u);
    EXPECT_EQ(Data(file, 1), Fill(50, 2));
    EXPECT_EQ(file.FileSize(), 7610u);
}

namespace {

// What the next start would find: the file and its journal copied elsewhere and opened there.
std::vector<uint8_t> SlotAfterARestart(const tools::TempGame& game, int n) {
    // Works on copies for two reasons: the original is still open in the test, which would refuse
    // a second open, and opening the copy can't change the files that later checks look at.
    tools::TempGame copy;
    copy.AddFile("QUELB.SAV", game.ReadFile("QUELB.SAV"));
    copy.AddFile("QUELB.SAV.journal", game.ReadFile("QUELB.SAV.journal"));
    CSaveFile file;
    // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
    // value.
    EXPECT_TRUE(file.Open(copy.Path("QUELB.SAV")));
    return Data(file, n);
}

}  // namespace

TEST(SaveFile, AFailedCommitIsReportedAndLandsWithTheNext) {
    tools::TempGame game;
    const std::string path = game.Path("QUELB.SAV");
    // The sizes differ so much on purpose: storing the new slot 0 also has to move slot 1, so a
    // half-finished commit would show in either slot.
    const auto before = Fill(100, 1), after = Fill(90000, 2);
    {
        CSaveFile file;
        ASSERT_TRUE(file.Open(path));
        ASSERT_TRUE(file.StoreSection(0, 3, before));
        ASSERT_TRUE(file.StoreSection(1, 4, before));
    }
    // Until the journal is written the disk holds the old save; from then on a restart finds the new one.
    struct Case { int step; bool restartFindsNew; };
    // The cases follow the order of a commit. A failing JOURNAL_SYNC already counts as new,
    // because the journal's bytes have been written by then and the copy can read them.
    const Case cases[] = {{platform::JOURNAL_WRITE, false}, {platform::JOURNAL_SYNC, true},
                          {platform::FILE_WRITE, true},     {platform::FILE_SYNC, true},
                          {platform::JOURNAL_CLEAR, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        // An empty file replaces what the previous case left behind, so each case starts without
        // sections.
        game.AddFile("QUELB.SAV", std::vector<uint8_t>());
        {
            CSaveFile file;
            ASSERT_TRUE(file.Open(path));
            ASSERT_TRUE(file.StoreSection(0, 3, before));
            ASSERT_TRUE(file.StoreSection(1, 4, before));
            // The callback is asked at the commit's steps, and returning true makes that step
            // fail.
            file.SetCommitFault([&](int step) { return step == c.step; });
            EXPECT_FALSE(file.StoreSection(0, 3, after));
            // Memory keeps the new save; the disk holds the old or the new one, never a mix.
            EXPECT_EQ(Data(file, 0), after);
            EXPECT_EQ(SlotAfterARestart(game, 0), c.restartFindsNew ? after : before);
            EXPECT_EQ(SlotAfterARestart(game, 1), before);
            // The next commit carries what failed.
            file.SetCommitFault({});
            // No section is stored again here: a plain directory write is enough to bring the
            // failed slot 0 to disk.
            ASSERT_TRUE(file.WriteDirectory());
            EXPECT_EQ(SlotAfterARestart(game, 0), after);
        }
        // Opened anew after the inner scope has closed the file, so these checks read the save
        // itself and not a copy of it.
        CSaveFile file;
        ASSERT_TRUE(file.Open(path));
        EXPECT_EQ(Data(file, 0), after);
        EXPECT_EQ(Data(file, 1), before);
        // Slot 1 starts right behind the 90000 bytes that slot 0 has grown to.
        EXPECT_EQ(file.Section(1).offset, 7440u + 90000u);
    }

    // A background writer tells a failure with the next commit or flush.
    CSaveFile file;
    ASSERT_TRUE(file.Open(path));
    file.SetBackgroundWrites(true);
    file.SetCommitFault([](int step) { return step == platform::FILE_SYNC; });
    // True only means the commit was queued. The first flush waits for it and returns the failure;
    // the second returns true although the fault is still set, because a failure is told once. The
    // data isn't lost: the directory write below carries it to disk.
    EXPECT_TRUE(file.StoreSection(1, 4, after));
    EXPECT_FALSE(file.Flush());
    EXPECT_TRUE(file.Flush());
    file.SetCommitFault({});
    EXPECT_TRUE(file.WriteDirectory());
    EXPECT_TRUE(file.Flush());
    EXPECT_EQ(SlotAfterARestart(game, 1), after);
}

TEST(SaveFile, ASecondOpenOfTheSameFileIsRefused) {
    tools::TempGame game;
    CSaveFile first, second;
    ASSERT_TRUE(first.Open(game.Path("QUELB.SAV")));
    EXPECT_FALSE(second.Open(game.Path("QUELB.SAV")));
    // After a refused Open the object stays closed, and calls on it return false or an empty span
    // instead of touching the first object's file.
    EXPECT_FALSE(second.IsOpen());
    EXPECT_FALSE(second.WriteDirectory());
    EXPECT_FALSE(second.StoreSection(0, 3, Fill(4, 0)));
    EXPECT_TRUE(second.SectionData(0).empty());
    // Close gives up the hold on the file, so the same second object can now open it.
    first.Close();
    EXPECT_TRUE(second.Open(game.Path("QUELB.SAV")));
}

TEST(SaveFile, AShortFileIsKeptAndAFreshOneStarted) {
    // A single byte, a file that ends just where the directory would begin, and one that is a byte
    // short of the 7440 a complete header takes.
    for (size_t length : {size_t(1), size_t(3344), size_t(7439)}) {
        SCOPED_TRACE(length);
        tools::TempGame game;
        tools::SaveFileLayout layout;
        layout.truncateTo = length;
        const auto damaged = tools::WriteSaveFile(layout);
        game.AddFile("QUELB.SAV", damaged);
        CSaveFile file;
        ASSERT_TRUE(file.Open(game.Path("QUELB.SAV")));
        EXPECT_FALSE(file.DamageReport().empty());
        // The damaged bytes are kept unchanged beside the save before the fresh file takes its
        // place.
        EXPECT_EQ(game.ReadFile("QUELB.SAV.bad"), damaged);
        EXPECT_EQ(game.ReadFile("QUELB.SAV").size(), 7440u);
        EXPECT_EQ(file.Header().autoAdvance, 13);
    }
}

TEST(SaveFile, DamagedSectionsAreLeftOutAndTheFileKept) {
    tools::TempGame game;
    tools::SaveFileLayout layout;
    // The fields used here are the slot number, its data, and the offset and size to record;
    // nullopt leaves the writer's own value. Slot 6 claims 5000 bytes but only 20 exist.
    layout.sections = {
        {0, Fill(40, 1), std::nullopt, std::nullopt, std::nullopt},   // 7440..7480, good
        {1, Fill(8, 2), 100u, std::nullopt, std::nullopt},            // inside the header
        {2, Fill(8, 3), 7440u, std::nullopt, std::nullopt},           // the same bytes as slot 0
        {5, {}, 99999u, 8u, std::nullopt},                            // past the end
        {6, Fill(20, 4), std::nullopt, 5000u, std::nullopt},          // size past the end: cut, kept
    };
    const auto bytes = tools::WriteSaveFile(layout);
    game.AddFile("QUELB.SAV", bytes);
    CSaveFile file;
    ASSERT_TRUE(file.Open(game.Path("QUELB.SAV")));
    // Only the dropped slots are listed. Slot 6 was merely cut to the bytes that exist, so it
    // isn't among them.
    EXPECT_NE(file.DamageReport().find("1, 2, 5"), std::string::npos) << file.DamageReport();
    EXPECT_EQ(game.ReadFile("QUELB.SAV.bad"), bytes);
    EXPECT_TRUE(file.SectionExists(0));
    EXPECT_FALSE(file.SectionExists(1));
    EXPECT_FALSE(file.SectionExists(2));
    EXPECT_FALSE(file.SectionExists(5));
    EXPECT_EQ(Data(file, 0).size(), 40u);
    EXPECT_EQ(Data(file, 6), Fill(20, 4));
    // Writing a section never reaches into the header or the neighbours.
    auto slot0 = file.MutableSectionData(0);
    // The writable span ends with the slot's own 40 bytes, so a caller that stays inside it can't
    // reach slot 6 behind it.
    EXPECT_EQ(slot0.size(), 40u);
}

TEST(SaveFile, OfTwoEntriesAtOneOffsetTheOneWhoseSizeFitsTheFileStays) {
    // Slot 8's data at 7440 and a damaged entry of slot 3 pointing there, once
    // with a size past the file and once with one that fits.
    struct Case { uint32_t size3; int kept, dropped; };
    const Case cases[] = {{99999u, 8, 3}, {20u, 3, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size3);
        tools::TempGame game;
        tools::SaveFileLayout layout;
        layout.sections = {{8, Fill(40, 1), std::nullopt, std::nullopt, std::nullopt},
                           {3, {}, 7440u, c.size3, std::nullopt}};
        game.AddFile("QUELB.SAV", tools::WriteSaveFile(layout));
        CSaveFile file;
        ASSERT_TRUE(file.Open(game.Path("QUELB.SAV")));
        EXPECT_NE(file.DamageReport().find("セクション " + std::to_string(c.dropped) + "）"), std::string::npos)
            << file.DamageReport();
        EXPECT_FALSE(file.SectionExists(c.dropped));
        ASSERT_TRUE(file.SectionExists(c.kept));
        EXPECT_EQ(file.Section(c.kept).offset, 7440u);
    }
}

TEST(SaveFile, AStartThatDropsASectionKeepsACopyBesideAnEarlierOne) {
    tools::TempGame game;
    const std::string path = game.Path("QUELB.SAV");
    const std::vector<uint8_t> unreadable(100, 1);
    game.AddFile("QUELB.SAV", unreadable);
    {
        CSaveFile file;
        ASSERT_TRUE(file.Open(path));
    }
    tools::SaveFileLayout layout;
    layout.sections = {{5, {}, 99999u, 8u, std::nullopt}};
    const auto partly = tools::WriteSaveFile(layout);
    game.AddFile("QUELB.SAV", partly);
    CSaveFile file;
    ASSERT_TRUE(file.Open(path));
    EXPECT_NE(file.DamageReport().find(path + ".bad.2"), std::string::npos) << file.DamageReport();
    EXPECT_EQ(game.ReadFile("QUELB.SAV.bad"), unreadable);
    EXPECT_EQ(game.ReadFile("QUELB.SAV.bad.2"), partly);
}

TEST(SaveFile, ADamagedFileThatCannotBeKeptAsideIsLeftAsItIs) {
    // Every name a copy could take is a folder, so no copy can be written.
    tools::SaveFileLayout partlyDamaged;
    partlyDamaged.sections = {{5, {}, 99999u, 8u, std::nullopt}};
    const std::vector<std::vector<uint8_t>> damaged = {std::vector<uint8_t>(100, 1),
                                                       tools::WriteSaveFile(partlyDamaged)};
    for (const auto& bytes : damaged) {
        SCOPED_TRACE(bytes.size());
        tools::TempGame game;
        const std::string path = game.Path("QUELB.SAV");
        game.AddFile("QUELB.SAV", bytes);
        std::filesystem::create_directory(path + ".bad");
        for (int n = 2; n <= 99; ++n) std::filesystem::create_directory(path + ".bad." + std::to_string(n));
        {
            CSaveFile file;
            EXPECT_FALSE(file.Open(path));
            EXPECT_TRUE(file.DamageReport().empty()) << file.DamageReport();
        }
        EXPECT_EQ(game.ReadFile("QUELB.SAV"), bytes);
    }
}

TEST(SaveFile, AnOverlongGlobalFlagSectionDoesNotSwallowLaterSlots) {
    // Existing save files record section 60 with the size of all 60 slots.
    tools::TempGame game;
    tools::SaveFileLayout layout;
    std::vector<uint8_t> flags(12, 0);
    // The first four bytes are the flag count, 8 in little-endian order, and the flag bytes start
    // at 4.
    flags[0] = 8;
    flags[4] = 0x5A;
    layout.sections = {{60, flags, std::nullopt, 60u * 40000u, std::nullopt},
                     {4, Fill(30, 1), std::nullopt, std::nullopt, std::nullopt}};
    game.AddFile("QUELB.SAV", tools::WriteSaveFile(layout));
    CSaveFile file;
    ASSERT_TRUE(file.Open(game.Path("QUELB.SAV")));
    EXPECT_TRUE(file.DamageReport().empty());
    EXPECT_EQ(file.GetGlobalFlagCount(), 8);
    // The recorded 2,400,000 bytes would cover slot 4 as well. The section is taken to end where
    // slot 4 begins, at 7452, which leaves its real 12 bytes.
    EXPECT_EQ(Data(file, 60), flags);
    EXPECT_EQ(Data(file, 4), Fill(30, 1));
    // The recorded size stays as the game wrote it.
    ASSERT_TRUE(file.WriteDirectory());
    EXPECT_EQ(Le32(game.ReadFile("QUELB.SAV"), 3344 + 64 * 60 + 4), 60u * 40000u);
    // Growing it past what it owns moves slot 4 instead of overwriting it.
    ASSERT_TRUE(file.PrepareGlobalFlags(20));
    EXPECT_EQ(Data(file, 4), Fill(30, 1));
    EXPECT_EQ(file.Section(4).offset, 7440u + 20u);
}

TEST(SaveFile, GlobalAreaCreatesOnlyWhatIsMissing) {
    struct Case { uint32_t flags, vars, flagSize; };
    const Case cases[] = {{0, 0, 12}, {32, 3, 16}, {100, 10, 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        tools::TempGame game;
        CSaveFile file;
        ASSERT_TRUE(file.Open(game.Path("QUELB.SAV")));
        // These 10 bytes put the end of the file at 7450, where the first global section is
        // expected.
        ASSERT_TRUE(file.StoreSection(0, 3, Fill(10, 0)));
        uint16_t f = 0, v = 0;
        ASSERT_EQ(file.OpenGlobalArea(c.flags, c.vars, f, v), CSaveFile::GlobalAreaResult::Created);
        EXPECT_EQ(f, c.flags);
        EXPECT_EQ(v, c.vars);
        // Both at the end of the file, after the slot: B = 4 x floor((ceil(F / 8) + 4) / 4) + 4.
        EXPECT_EQ(file.Section(60).offset, 7450u);
        EXPECT_EQ(file.Section(60).size, c.flagSize);
        EXPECT_EQ(file.Section(60).kind, 0u);
        EXPECT_EQ(file.Section(61).offset, 7450u + c.flagSize);
        // Four bytes for each variable and four more: 3 variables take 16 bytes, and none still
        // take 4.
        EXPECT_EQ(file.Section(61).size, 4 * c.vars + 4);
        EXPECT_EQ(file.Section(61).kind, 1u);
        // Both sections exist now, so the requested counts of 1 are ignored and the stored ones
        // come back.
        EXPECT_EQ(file.OpenGlobalArea(1, 1, f, v), CSaveFile::GlobalAreaResult::Read);
        EXPECT_EQ(f, c.flags);
        EXPECT_EQ(v, c.vars);
    }
    // Flags stored before the area was opened keep their section.
    tools::TempGame game;
    CSaveFile file;
    ASSERT_TRUE(file.Open(game.Path("QUELB.SAV")));
    // Makes section 60 but not 61, so the open below has only the variables left to create. It
    // still answers Created, and reports the stored flag count 3 instead of the requested 64.
    ASSERT_TRUE(file.PrepareGlobalFlags(5));
    auto flags = file.MutableSectionData(60);
    WriteLe32(flags.data(), 3);
    flags[4] = 0x05;
    uint16_t f = 0, v = 0;
    ASSERT_EQ(file.OpenGlobalArea(64, 4, f, v), CSaveFile::GlobalAreaResult::Created);
    EXPECT_EQ(f, 3);
    EXPECT_EQ(v, 4);
    EXPECT_EQ(file.SectionData(60)[4], 0x05);
    EXPECT_EQ(file.Section(60).offset, 7440u);
}

TEST(SaveFile, GlobalFlagsAreAppendedWhereTheyOverwriteNothing) {
    tools::TempGame game;
    CSaveFile file;
    ASSERT_TRUE(file.Open(game.Path("QUELB.SAV")));
    const auto slot = Fill(300, 1);
    ASSERT_TRUE(file.StoreSection(0, 3, slot));
    ASSERT_TRUE(file.PrepareGlobalFlags(6));
    // Directly behind the slot: 7440 + 300.
    EXPECT_EQ(file.Section(60).offset, 7740u);
    EXPECT_EQ(Data(file, 0), slot);
    file.Close();
    // The size has to come back from disk although the test never calls WriteDirectory. The
    // variable section was never made, so its count reads as 0.
    ASSERT_TRUE(file.Open(game.Path("QUELB.SAV")));
    EXPECT_EQ(file.Section(60).size, 6u);
    EXPECT_EQ(file.GetGlobalVarCount(), 0);
}

TEST(SaveFile, NeverGrowsPastWhatItCanReadBack) {
    tools::TempGame game;
    CSaveFile file;
    ASSERT_TRUE(file.Open(game.Path("QUELB.SAV")));
    ASSERT_TRUE(file.StoreSection(0, 3, Fill(8, 0)));
    // 0xFFFFFFF0 is 16 short of 2^32, so added to 7440 it wraps to 7424 in 32 bits and would look
    // like a small file. Both calls must refuse before changing anything: the file stays at 7440 +
    // 8 bytes and slot 0 keeps its size.
    EXPECT_FALSE(file.GrowSection(0, 0xFFFFFFF0u));
    EXPECT_FALSE(file.AppendSection(1, 4, 0xFFFFFFF0u));
    EXPECT_EQ(file.FileSize(), 7448u);
    EXPECT_EQ(file.Section(0).size, 8u);
}
