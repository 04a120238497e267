/*
 * Tests how numbered parts on disk, such as DATA, DATA1 and DATA2, act as one set of entries.
 * Parts may be folders or packs of two formats, a later part hides equal names in earlier ones,
 * and an optional cache sits behind them as one more part. Select and ReadWholeEntry may be
 * answered from the cache, while OpenHandle goes to the parts. The remaining tests cover refused
 * names, failed opens, image kinds, and the listing used to find names that were cut short.
 */
#include "resources/file_set.h"
#include "resources/image_file_set.h"

#include "tests/resources/entry_reading.h"
#include "tools/testgame/temp_game.h"

#include <gtest/gtest.h>

using tools::PackFile;
using tools::PackFormat;

namespace {

enum class Kind { Folder, Plain, Sm2 };

// Puts the same entries on disk in whichever form is asked for, so a test can loop over the kinds
// with its expectations unchanged.
void AddPart(tools::TempGame& game, const std::string& name, Kind kind, const std::vector<PackFile>& files) {
    if (kind == Kind::Folder) game.AddFolderPart(name, files);
    else game.AddPack(name, files, kind == Kind::Plain ? PackFormat::Plain : PackFormat::Sm2);
}

}  // namespace

// Tries the nine pairings of base and second part, each with and without a cache. The part names
// differ in case from the "DATA" that is opened.
TEST(FileSet, LaterPartsOverrideEarlierOnesAcrossKinds) {
    const Kind kinds[] = {Kind::Folder, Kind::Plain, Kind::Sm2};
    for (Kind base : kinds) {
        for (Kind part2 : kinds) {
            SCOPED_TRACE(testing::Message() << int(base) << "/" << int(part2));
            tools::TempGame game;
            AddPart(game, "Data", base, {{"A.TXT", Bytes("base-a")}, {"B.TXT", Bytes("base-b")}});
            AddPart(game, "DATA1", Kind::Folder, {{"c.txt", Bytes("one-c")}});
            AddPart(game, "data2", part2, {{"B.TXT", Bytes("two-b")}});
            for (int cache : {0, 3}) {
                CFileSet set;
                ASSERT_TRUE(set.Open(game.Path("DATA"), cache, 0));
                // Three parts are on disk; a cache size above 0 adds one, making 4.
                EXPECT_EQ(set.PartCount(), 3 + (cache ? 1 : 0));
                EXPECT_EQ(Entry(set, "a.txt"), "base-a");
                // B.TXT is in the base and in part 2, and the higher number wins. The lookup
                // without an extension below must choose the same one.
                EXPECT_EQ(Entry(set, "B.txt"), "two-b");
                EXPECT_EQ(Entry(set, "b"), "two-b");
                EXPECT_EQ(Entry(set, "C.TXT"), "one-c");
                EXPECT_EQ(Entry(set, "D.TXT"), "<none>");
            }
        }
    }
}

TEST(FileSet, AGapEndsTheParts) {
    tools::TempGame game;
    game.AddFolderPart("DATA", {{"A.TXT", Bytes("base")}});
    game.AddFolderPart("DATA2", {{"A.TXT", Bytes("two")}});
    // DATA1 is missing, so counting stops at 1 and DATA2 is never reached.
    EXPECT_EQ(CFileSet::CountParts(game.Path("DATA")), 1);
    CFileSet set;
    ASSERT_TRUE(set.Open(game.Path("DATA"), 0, 0));
    EXPECT_EQ(Entry(set, "A.TXT"), "base");
    EXPECT_EQ(CFileSet::CountParts(game.Path("NONE")), 0);
    EXPECT_FALSE(set.Open(game.Path("NONE"), 3, 0));
    // The set was open on DATA before; a failed Open must leave it closed, not on the old parts.
    EXPECT_FALSE(set.IsOpen());
}

TEST(FileSet, ProbesEachKind) {
    tools::TempGame game;
    game.AddFolderPart("KKD", {});
    game.AddPack("KKD1", {}, PackFormat::Plain);
    game.AddPack("KKD2", {}, PackFormat::Sm2);
    CFileSet set;
    EXPECT_EQ(set.ProbeType(game.Path("KKD"), 0), PART_FOLDER);
    EXPECT_EQ(set.ProbeType(game.Path("KKD"), 1), PART_PACK);
    EXPECT_EQ(set.ProbeType(game.Path("KKD"), 2), PART_MPX);
    EXPECT_EQ(set.ProbeType(game.Path("KKD"), 3), PART_NONE);
    ASSERT_TRUE(set.Open(game.Path("KKD"), 10, 0));
    // Index 3 had no part before Open; now the cache takes the slot after the last real part.
    EXPECT_EQ(set.ProbeType(game.Path("KKD"), 3), PART_CACHE);
}

TEST(FileSet, AnUnreadablePartFailsTheWholeSet) {
    tools::TempGame game;
    game.AddFolderPart("DATA", {{"A.TXT", Bytes("a")}});
    tools::PackOptions bad;
    // Far too large a directory size for a pack with one entry, which makes this part unreadable.
    bad.plainDirSize = 0xFFFF;
    game.AddPack("DATA1", {{"B.TXT", Bytes("b")}}, PackFormat::Plain, bad);
    CFileSet set;
    EXPECT_FALSE(set.Open(game.Path("DATA"), 3, 0));
    // The folder part was fine, yet it may not stay open alone: the game would run with overrides
    // silently missing.
    EXPECT_EQ(set.PartCount(), 0);
}

TEST(FileSet, TheCacheAnswersTheSecondSelect) {
    tools::TempGame game;
    game.AddFolderPart("SE", {{"A.WAV", Bytes("first")}});
    CFileSet set;
    ASSERT_TRUE(set.Open(game.Path("SE"), 3, 0));
    EXPECT_EQ(Entry(set, "A.WAV"), "first");
    // The file changes on disk; the cache still holds the bytes it read.
    game.AddFile("SE/A.WAV", "second!");
    // The disk now holds seven bytes, so getting "first" proves that the file was not read again.
    EXPECT_EQ(Entry(set, "A.WAV"), "first");
    // A cache size of 0 turns caching off, so a new set sees the change.
    CFileSet plain;
    ASSERT_TRUE(plain.Open(game.Path("SE"), 0, 0));
    EXPECT_EQ(Entry(plain, "A.WAV"), "second!");
}

TEST(FileSet, OpenHandleIgnoresTheCache) {
    tools::TempGame game;
    game.AddPack("VOICE", {{"V1.OGG", Bytes("old")}}, PackFormat::Sm2);
    game.AddFolderPart("VOICE1", {{"V1.OGG", Bytes("newer")}});
    CFileSet set;
    ASSERT_TRUE(set.Open(game.Path("VOICE"), 3, 0));
    auto stream = set.OpenHandle("v1");
    ASSERT_TRUE(stream);
    // No Select came before, so the 5 is the size of "newer" in VOICE1, not the 3 of "old" in the
    // pack.
    EXPECT_EQ(set.GetSize(), 5u);
    char buf[8] = {};
    EXPECT_EQ(stream->Read(buf, 8), 5u);
    EXPECT_EQ(std::string(buf, 5), "newer");
    EXPECT_FALSE(set.OpenHandle("V2"));
}

TEST(FileSet, OpenFileServesCachedBytesAfterASelect) {
    tools::TempGame game;
    game.AddPack("KKD", {{"A.KKD", Bytes("mask-bytes")}, {"B.KKD", Bytes("next")}}, PackFormat::Plain);
    CImageFileSet set;
    ASSERT_TRUE(set.Open(game.Path("KKD"), 10, 0));
    // Select is what brings the entry into the cache; Release then ends the selection but must not
    // drop the cached bytes.
    ASSERT_TRUE(set.Select("A.KKD"));
    set.Release();
    CFileStream* file = set.OpenFile("a.kkd");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Size(), 10u);
    char buf[32] = {};
    EXPECT_EQ(file->Read(buf, 32), 10u);
    EXPECT_EQ(std::string(buf, 10), "mask-bytes");
    // Uncached: a stream bounded by the entry, never reading the next one.
    CFileStream* other = set.OpenFile("B.KKD");
    ASSERT_TRUE(other);
    // The request is for 32 bytes but the entry has 4, and the stream must stop there although it
    // reads from inside a pack.
    EXPECT_EQ(other->Read(buf, 32), 4u);
    set.Release();
    EXPECT_EQ(set.GetSize(), 0u);
    EXPECT_FALSE(set.OpenFile("C.KKD"));
}

TEST(FileSet, UnsafeNamesAreNotFound) {
    tools::TempGame game;
    game.AddFolderPart("DATA", {{"A.TXT", Bytes("a")}});
    // Lies beside the DATA folder, so the names with ".." point at a file that exists and can fail
    // only by being refused.
    game.AddFile("SECRET.TXT", "s");
    CFileSet set;
    ASSERT_TRUE(set.Open(game.Path("DATA"), 3, 0));
    for (const char* name : {"..\\SECRET.TXT", "../SECRET.TXT", "/etc/passwd", "C:SECRET.TXT", "A.T?T", "A*",
                             ".", "..", "", "\x01.TXT"}) {
        SCOPED_TRACE(name);
        // The three ways in are checked one by one, since a name refused by one could still pass
        // through another.
        EXPECT_FALSE(set.Select(name));
        EXPECT_FALSE(set.OpenHandle(name));
        EXPECT_FALSE(set.OpenFile(name));
    }
}

TEST(FileSet, BaseNameIsMatchedWithoutRegardToCase) {
    tools::TempGame game;
    game.AddPack("kkd", {{"A.KKP", Bytes("a")}});
    game.AddFolderPart("Kkd1", {{"B.KKP", Bytes("b")}});
    CFileSet set;
    ASSERT_TRUE(set.Open(game.Path("KKD"), 0, 0));
    EXPECT_EQ(Entry(set, "A"), "a");
    EXPECT_EQ(Entry(set, "B"), "b");
}

// This form of Open takes the folder and the base name apart, because the name may come from game
// data. OUTSIDE is a real folder next to "game", so following "../OUTSIDE" would succeed and fail
// the test.
TEST(FileSet, BaseNamesFromGameDataStayInTheFolder) {
    tools::TempGame game;
    game.AddFolderPart("game/SE", {{"A.WAV", Bytes("a")}});
    game.AddFolderPart("OUTSIDE", {{"A.WAV", Bytes("x")}});
    CFileSet set;
    EXPECT_TRUE(set.Open(game.Path("game"), "se", 3, 0));
    EXPECT_EQ(Entry(set, "A.WAV"), "a");
    for (const char* bad : {"../OUTSIDE", "..\\OUTSIDE", "/tmp", "", ".."}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(set.Open(game.Path("game"), bad, 3, 0));
        // The first round starts with the set still open on SE, which a refused name must close
        // too.
        EXPECT_FALSE(set.IsOpen());
    }
}

TEST(ImageFileSet, KindFromTheName) {
    EXPECT_EQ(CImageFileSet::KindOfName("BG.kkp"), ImageKind::Kkp);
    // The last dot decides, so "a.b.PNG" is a PNG; case does not matter, and a name without a dot
    // has no known kind.
    EXPECT_EQ(CImageFileSet::KindOfName("a.b.PNG"), ImageKind::Png);
    EXPECT_EQ(CImageFileSet::KindOfName("op_s.KKD"), ImageKind::Kkd);
    EXPECT_EQ(CImageFileSet::KindOfName("BG"), ImageKind::Unknown);
}

// Scripts may hold names cut to a fixed length, so a prefix has to lead back to the full name when
// exactly one fits. The listing behind this must merge the parts without repeating a name.
TEST(FileSet, NamesAreListedOnceAcrossPartsAndFoundByTheirCutForm) {
    for (Kind pack : {Kind::Plain, Kind::Sm2}) {
        SCOPED_TRACE(int(pack));
        tools::TempGame game;
        AddPart(game, "ISF", Kind::Folder,
                {{"PROLOGUE_PART_ONE_A.isf", Bytes("1")}, {"PROLOGUE_PART_ONE_B.isf", Bytes("2")},
                 {"EPILOGUE_THE_LONG_END.isf", Bytes("3")}, {"START.isf", Bytes("4")}});
        AddPart(game, "ISF1", pack, {{"START.ISF", Bytes("5")}, {"SUB.ISF", Bytes("6")}});
        // A file one folder deeper is no entry: neither FOLDER nor INNER.isf may be listed or
        // found.
        game.AddFile("ISF/FOLDER/INNER.isf", Bytes("7"));
        CFileSet set;
        ASSERT_TRUE(set.Open(game.Path("ISF"), 3, 0));
        // START is in both parts but listed once, in the base's spelling "START.isf", even though
        // the later part supplies its content. The list is sorted, not in the order the files were
        // added.
        const std::vector<std::string> want = {"EPILOGUE_THE_LONG_END.isf", "PROLOGUE_PART_ONE_A.isf",
                                               "PROLOGUE_PART_ONE_B.isf", "START.isf", "SUB.ISF"};
        EXPECT_EQ(set.ListNames(), want);
        struct Case { const char* prefix; PrefixMatch match; const char* found; };
        // The first three prefixes have 19 characters and fit one name each. One character less,
        // "PROLOGUE_PART_ONE_" fits both the A and the B file, which must be reported as Several
        // and not settled by taking the first.
        const Case cases[] = {
            {"EPILOGUE_THE_LONG_E", PrefixMatch::One, "EPILOGUE_THE_LONG_END.isf"},
            {"epilogue_the_long_e", PrefixMatch::One, "EPILOGUE_THE_LONG_END.isf"},
            {"PROLOGUE_PART_ONE_A", PrefixMatch::One, "PROLOGUE_PART_ONE_A.isf"},
            {"PROLOGUE_PART_ONE_", PrefixMatch::Several, ""},
            {"NOWHERE", PrefixMatch::None, ""},
            {"INNER", PrefixMatch::None, ""},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.prefix);
            std::string found;
            EXPECT_EQ(FindNameByPrefix(set, c.prefix, found), c.match);
            // The found name is checked only for a single match; for the other results this test
            // leaves its content open.
            if (c.match == PrefixMatch::One) {
                EXPECT_EQ(found, c.found);
            }
        }
    }
}
