/*
 * Runs two pack archive formats through name lookup, bounded reads and damaged directories. A test
 * describes its files and, through the pack options, any wrong counts, sizes or offsets; the pack
 * is written into a temporary game folder and opened by the class for its format. Lookups then go
 * through Select, which sets the archive's current entry, or OpenHandle, which gives a separate
 * stream. Tests shared by both formats take the format as a parameter, while the rest cover what
 * only one directory layout can get wrong.
 */
#include "resources/mpx_source.h"
#include "resources/pack_source.h"

#include "tests/resources/entry_reading.h"
#include "tools/packs/pack_writer.h"
#include "tools/testgame/temp_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using tools::PackFile;
using tools::PackFormat;

namespace {

// Returns null when Open refuses the pack, so a test checks for a refusal by expecting a null
// pointer. The file is always named PACK, which is why a test that tries several packs in a loop
// makes a new TempGame for each.
std::unique_ptr<CPackArchive> OpenPack(tools::TempGame& game, PackFormat format, const std::vector<PackFile>& files,
                                       const tools::PackOptions& options = {}) {
    game.AddPack("PACK", files, format, options);
    std::unique_ptr<CPackArchive> pack;
    if (format == PackFormat::Plain) pack = std::make_unique<CPackSource>();
    else pack = std::make_unique<CMpxSource>();
    if (!pack->Open(game.Path("PACK"), 0)) return nullptr;
    return pack;
}

// Seeks to 0 first, so earlier reads don't matter, and shrinks the string to the count Read
// returned: a short read then shows up as a mismatch instead of trailing zero bytes.
std::string ReadCurrent(CFileSource& source) {
    std::string out(source.GetSize(), '\0');
    source.Seek(0);
    out.resize(source.Read(out.data(), uint32_t(out.size())));
    return out;
}

}  // namespace

TEST(PackNames, CompareFoldsLettersThenBytes) {
    struct Case { std::string a, b; int want; };
    const Case cases[] = {
        {"abc", "ABC", 0},
        {"abc", "abd", -1},
        {"ab", "abc", -1},       // a prefix first
        {"abc", "ab", 1},
        {"a_", "A", 1},
        {"_", "a", -1},          // '_' (0x5F) folds nothing, 'a' is 0x61
        {"[", "a", -1},          // between the upper and lower letters
        {"Z", "[", 1},           // 'Z' folds to 'z' (0x7A), after '[' (0x5B)
        {"\xE0", "z", 1},        // unsigned bytes
        {"", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a + " vs " + c.b);
        const int got = ComparePackNames(c.a, c.b);
        // Only the sign of the result is part of the contract. The expression turns any positive
        // value into 1 and any negative one into -1, so -25 passes where -1 is wanted.
        EXPECT_EQ((got > 0) - (got < 0), c.want);
    }
}

class PackLookup : public testing::TestWithParam<PackFormat> {};

TEST_P(PackLookup, FindsNamesAsTheFormatAllows) {
    tools::TempGame game;
    const std::vector<PackFile> files = {
        {"BG01.KKP", Bytes("bg01")},
        {"ABCDEFGH.KKP", Bytes("twelve")},  // 12 characters: no NUL in the directory
        {"SE_A.WAV", Bytes("sea")},
        {"TITLE", Bytes("title")},
    };
    auto pack = OpenPack(game, GetParam(), files);
    ASSERT_TRUE(pack);
    struct Case { const char* name; const char* want; };
    // The hits show that case is ignored and the extension may be left out. The misses are near
    // ones: a shorter stem, a cut extension, or one character too many. "ABCDEFGH.KKP2" matches
    // all 12 stored characters and must still fail, since the name goes on after them.
    const Case cases[] = {
        {"BG01.KKP", "bg01"}, {"bg01.kkp", "bg01"}, {"bg01", "bg01"}, {"BG01", "bg01"},
        {"abcdefgh.kkp", "twelve"}, {"ABCDEFGH", "twelve"},
        {"se_a", "sea"}, {"title", "title"},
        {"BG0", nullptr}, {"BG01.KK", nullptr}, {"BG01.KKPX", nullptr}, {"BG011", nullptr},
        {"ABCDEFGH.KKP2", nullptr}, {"A", nullptr}, {"ZZZZ", nullptr}, {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool found = pack->Select(c.name);
        EXPECT_EQ(found, c.want != nullptr);
        if (found) { EXPECT_EQ(ReadCurrent(*pack), c.want); }
        // OpenHandle has to accept and refuse exactly the names that Select does.
        EXPECT_EQ(pack->OpenHandle(c.name) != nullptr, c.want != nullptr);
    }
}

TEST_P(PackLookup, ReadsStopAtTheEntryEnd) {
    tools::TempGame game;
    auto pack = OpenPack(game, GetParam(), {{"A.BIN", Bytes("0123456789")}, {"B.BIN", Bytes("next")}});
    ASSERT_TRUE(pack);
    ASSERT_TRUE(pack->Select("A.BIN"));
    EXPECT_EQ(pack->GetSize(), 10u);
    char buf[32] = {};
    // From 7 only 3 of the 10 bytes remain. The request for 32 must not run on into the data of
    // another entry.
    pack->Seek(7);
    EXPECT_EQ(pack->Read(buf, 32), 3u);
    EXPECT_EQ(std::string(buf, 3), "789");
    pack->Seek(100);
    EXPECT_EQ(pack->Read(buf, 32), 0u);

    // The stream keeps its own position: the archive was just sent to 100, yet the first stream
    // read starts at 0 and gets all ten bytes.
    auto stream = pack->OpenHandle("a.bin");
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->Size(), 10u);
    EXPECT_EQ(stream->Read(buf, 32), 10u);
    EXPECT_EQ(stream->Tell(), 10u);
    // Seek is absolute here too: from the end at 10 it goes back to 4 and reads "45".
    stream->Seek(4);
    EXPECT_EQ(stream->Read(buf, 2), 2u);
    EXPECT_EQ(std::string(buf, 2), "45");
}

INSTANTIATE_TEST_SUITE_P(BothFormats, PackLookup, testing::Values(PackFormat::Plain, PackFormat::Sm2));

TEST(MpxPack, EmptyPackFindsNothing) {
    tools::TempGame game;
    auto pack = OpenPack(game, PackFormat::Sm2, {});
    ASSERT_TRUE(pack);
    // With no entries there is nothing to compare against; the search has to end at once, both for
    // a bare stem and for a name with an extension.
    EXPECT_FALSE(pack->Select("A"));
    EXPECT_FALSE(pack->Select("A.B"));
}

TEST(MpxPack, RandomSortedPackFindsEveryNameAndNoNeighbour) {
    // The fixed seed gives the same names on every run, so a failure can be repeated.
    std::mt19937 rng(1234);
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-";
    std::vector<PackFile> files;
    std::vector<std::string> names;
    while (files.size() < 400) {
        std::string stem;
        // Stems have 1 to 8 characters, so with the extension a name reaches at most 12. A stem
        // may turn up with both extensions, which is why the lookups below use full names.
        const int len = 1 + int(rng() % 8);
        for (int i = 0; i < len; ++i) stem += alphabet[rng() % alphabet.size()];
        const std::string name = stem + (rng() % 2 ? ".KKP" : ".OGG");
        if (std::find(names.begin(), names.end(), name) != names.end()) continue;
        names.push_back(name);
        // Each entry contains its own name, so reading it back proves that the right entry was
        // found and not just some entry.
        files.push_back({name, Bytes(name)});
    }
    tools::TempGame game;
    auto pack = OpenPack(game, PackFormat::Sm2, files);
    ASSERT_TRUE(pack);
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(pack->Select(name));
        EXPECT_EQ(ReadCurrent(*pack), name);
        std::string lower = name;
        for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_TRUE(pack->Select(lower));
        // Generated names end in .KKP or .OGG, so one with an X added is never among them and has
        // to be refused.
        const std::string longer = name + "X";
        EXPECT_EQ(pack->Select(longer), std::find(names.begin(), names.end(), longer) != names.end());
    }
    // '~' (0x7E) sorts after every character of the alphabet and '!' (0x21) before, so these two
    // push the search off either end of the directory.
    EXPECT_FALSE(pack->Select("~~~~.KKP"));  // after every entry
    EXPECT_FALSE(pack->Select("!.KKP"));     // before every entry
}

TEST(MpxPack, CutNameOutOfOrderIsStillFound) {
    // "A B.KKP" sorts before "A.KKP" by full name, but its cut name "A B" sorts after "A".
    tools::TempGame game;
    // A space (0x20) and '-' (0x2D) sort before '.' (0x2E), so by full name A.KKP comes after both
    // "A B.KKP" and "A-C.KKP", while as a cut name "A" comes before them. A binary search on cut
    // names alone could turn the wrong way and miss it.
    auto pack = OpenPack(game, PackFormat::Sm2,
                         {{"A B.KKP", Bytes("space")}, {"A.KKP", Bytes("plain")}, {"A-C.KKP", Bytes("dash")},
                          {"AB.KKP", Bytes("ab")}});
    ASSERT_TRUE(pack);
    for (const char* name : {"A B", "A", "A-C", "AB"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(pack->Select(name));
    }
    ASSERT_TRUE(pack->Select("A"));
    EXPECT_EQ(ReadCurrent(*pack), "plain");
}

TEST(MpxPack, RefusesADirectoryPastTheEnd) {
    tools::TempGame game;
    const std::vector<PackFile> files = {{"A.B", Bytes("x")}};
    tools::PackOptions huge;
    // The product is 0x100000004, which leaves 4 in 32 bits: a size check made on that would let
    // the directory through.
    huge.sm2Count = 0x0CCCCCCD;  // 20 x N wraps past 32 bits
    EXPECT_FALSE(OpenPack(game, PackFormat::Sm2, files, huge));
    tools::PackOptions two;
    // Three entries need 60 bytes of directory, but only one entry of 20 and a single data byte
    // are there.
    two.sm2Count = 3;
    EXPECT_FALSE(OpenPack(game, PackFormat::Sm2, files, two));
    tools::PackOptions cut;
    cut.truncateTo = 20;
    EXPECT_FALSE(OpenPack(game, PackFormat::Sm2, files, cut));
}

TEST(MpxPack, EntriesAreKeptInsideTheFile) {
    tools::TempGame game;
    tools::PackOptions options;
    // Pairs of entry index and the value to record. A.B claims nearly 4 GB, and adding that to its
    // offset would wrap in 32 bits; B.B starts far past the end. A.B is cut to the 8 bytes that
    // follow its start, "aaaa" and "bbbb", and B.B becomes empty.
    options.sizes = {{0, 0xFFFFFFF0u}};
    options.offsets = {{1, 0xFFFFFF00u}};
    auto pack = OpenPack(game, PackFormat::Sm2, {{"A.B", Bytes("aaaa")}, {"B.B", Bytes("bbbb")}}, options);
    ASSERT_TRUE(pack);
    ASSERT_TRUE(pack->Select("A.B"));
    EXPECT_EQ(pack->GetSize(), 8u);  // to the end of the file, not 4 GB
    ASSERT_TRUE(pack->Select("B.B"));
    EXPECT_EQ(pack->GetSize(), 0u);
}

TEST(PlainPack, DirectorySizes) {
    const std::vector<PackFile> files = {{"A.B", Bytes("aaaaaaaaaaaa")}, {"C.D", Bytes("cc")}};
    // The directory size field, two entries of 16 bytes, then 12 + 2 bytes of data: 48 in total.
    const uint32_t fileSize = 2 + 32 + 14;
    struct Case { std::optional<uint32_t> dirSize; bool opens; size_t entries; };
    // Entries are counted in whole steps of 16: 40 and 47 both give 2. A size of 48 equals the
    // file size, but three entries starting at offset 2 would end at 50.
    const Case cases[] = {
        {std::nullopt, true, 2},
        {0, true, 0},
        {40, true, 2},  // the remainder 8 is not read
        {47, true, 2},
        {fileSize, false, 0},  // D fits the file, but three entries from offset 2 do not
        {fileSize + 1, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dirSize.value_or(9999));
        tools::TempGame game;
        tools::PackOptions options;
        options.plainDirSize = c.dirSize;
        auto pack = OpenPack(game, PackFormat::Plain, files, options);
        EXPECT_EQ(pack != nullptr, c.opens);
        if (pack) { EXPECT_EQ(pack->EntryCount(), c.entries); }
    }
}

TEST(PlainPack, BadOffsetsGiveEmptyEntries) {
    tools::TempGame game;
    tools::PackOptions options;
    // The second entry starts before the first and the third beyond the end.
    options.offsets = {{1, 10}, {2, 5000}};
    auto pack = OpenPack(game, PackFormat::Plain,
                         {{"A.B", Bytes("aaaa")}, {"C.D", Bytes("cc")}, {"E.F", Bytes("e")}}, options);
    ASSERT_TRUE(pack);
    // The size field, three entries of 16 bytes and 4 + 2 + 1 bytes of data make 57. An entry's
    // size is the distance to the next offset, so C.D runs from 10 towards 5000 and is cut at 57,
    // leaving 47 bytes.
    const uint32_t fileSize = 2 + 48 + 7;
    ASSERT_TRUE(pack->Select("A.B"));
    EXPECT_EQ(pack->GetSize(), 0u);  // next offset 10 lies before 50
    ASSERT_TRUE(pack->Select("C.D"));
    EXPECT_EQ(pack->GetSize(), fileSize - 10);  // ends at the (unreachable) next entry: clamped to the file
    ASSERT_TRUE(pack->Select("E.F"));
    EXPECT_EQ(pack->GetSize(), 0u);
}

TEST(PlainPack, FirstMatchWinsInAnUnsortedDirectory) {
    tools::TempGame game;
    // "a.b" and "A.B" are equal once case is folded, and Z.B stands first, so the entries have to
    // be tried in directory order for "1" to win.
    auto pack = OpenPack(game, PackFormat::Plain, {{"Z.B", Bytes("z")}, {"a.b", Bytes("1")}, {"A.B", Bytes("2")}});
    ASSERT_TRUE(pack);
    ASSERT_TRUE(pack->Select("A.B"));
    EXPECT_EQ(ReadCurrent(*pack), "1");
}
