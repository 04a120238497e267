#include "ui/message/msg_log.h"

#include "graphics/surface.h"
#include "msg_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The window and host that the log is built over belong to the base, which is constructed first.
// Slot 3 gets a name so that lines with face 3 have a speaker.
struct LogFixture : MsgFixture {
    LogFixture() {
        EXPECT_TRUE(log.Setup("FRAME.kkp", nullptr, nullptr, nullptr));
        log.SetStringSlot(3, "Nm");
    }
    // One page of a message: its text, then the new page that ends it.
    void Page(const std::string& text) {
        // An empty text still closes the current line and ends the entry. Tests that appended
        // their pieces themselves call this with "" for that purpose.
        log.Append(text.c_str(), 16, 0, 0, 0, "");
        log.Append("\n", 16, 0, 0, 0, "");
        log.BeginEntry();
    }
    std::string EntryText(int entry) {
        MsgLogLine line;
        return log.GetEntryLine(entry, line) ? line.text : "(none)";
    }

    CMsgLog log{window, host};
};

// A tab, two size digits and one style digit: size 16 with style 0 gives "\t160". It holds for
// sizes up to 99 only.
std::string Code(int size, int style) { return "\t" + std::to_string(size / 10) + std::to_string(size % 10) + std::to_string(style); }

// The ring has 512 places. After 1030 lines the current one is at 1030 mod 512 = 6 and the oldest
// right after it at 7; the 511 closed lines kept begin with number 1030 - 511 = 519.
TEST(MsgLog, RingKeepsAtMost511ClosedLinesAndTheCurrentOne) {
    const struct {
        int feeds;
        int wantOldest, wantCurrent;
        const char* wantFirstKept;
    } cases[] = {
        {0, 0, 0, ""},
        {1, 0, 1, "l0"},
        {511, 0, 511, "l0"},   // full: 511 closed lines and the current one
        {512, 1, 0, "l1"},     // the oldest line is overwritten
        {1030, 7, 6, "l519"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.feeds);
        LogFixture f;
        for (int i = 0; i < c.feeds; ++i) f.log.Append(("l" + std::to_string(i) + "\n").c_str(), 16, 0, 0, 0, "");
        EXPECT_EQ(f.log.OldestLine(), c.wantOldest);
        EXPECT_EQ(f.log.CurrentLine(), c.wantCurrent);
        EXPECT_EQ(f.log.Line(f.log.OldestLine()).text, c.feeds ? Code(16, 0) + c.wantFirstKept : "");
        EXPECT_EQ(f.log.Line(f.log.CurrentLine()).text, "") << "the current line starts empty";
    }
}

TEST(MsgLog, AppendWritesACodeWhereSizeOrStyleChanges) {
    LogFixture f;
    f.log.Append("ab", 16, 0, 3, 2, "voice_012345678");
    // Another face, character or voice adds no code and does not replace what the line began with;
    // only size and style are compared.
    f.log.Append("c", 16, 0, 9, 9, "other");
    f.log.Append("d", 20, 0, 9, 9, "other");
    f.log.Append("e", 20, 1, 9, 9, "other");
    f.log.Append("\x82\xa0", 20, 1, 9, 9, "other");
    // Three size digits would run into the style digit and the text.
    f.log.Append("f", 123, 1, 9, 9, "other");
    // The code in the text stops at 99, while the line's own size field keeps the real 123.
    const MsgLogLine& line = f.log.Line(0);
    EXPECT_EQ(line.text, Code(16, 0) + "abc" + Code(20, 0) + "d" + Code(20, 1) + "e\x82\xa0" + Code(99, 1) + "f");
    EXPECT_EQ(line.nFontSize, 123);
    EXPECT_EQ(line.nHeightTerm, 113);
    EXPECT_EQ(line.nStyle, 1);
    // What the line began with stays: its face, character and voice (12 characters).
    EXPECT_EQ(line.nFace, 3);
    EXPECT_EQ(line.nCharacter, 2);
    EXPECT_STREQ(line.szVoice, "voice_012345");

    f.log.Append("\n", 16, 0, 0, 0, "");
    EXPECT_EQ(f.log.Line(1).nHeightTerm, MSG_LOG_EMPTY_SIZE) << "an empty line keeps the empty height";
    // Twelve characters is the longest voice name kept whole. It is taken from this call because
    // the line was still empty.
    f.log.Append("x", 16, 0, 0, 0, "exactly12chr");
    EXPECT_STREQ(f.log.Line(1).szVoice, "exactly12chr");
}

TEST(MsgLog, IndexReachesCompleteEntriesWithText) {
    const struct {
        const char* what;
        std::vector<std::string> pages;
        const char* writing;  // text of the page being written, not ended
        int wantCount;
        bool wantHasEntries;
        std::vector<std::string> wantTexts;
    } cases[] = {
        {"empty log", {}, nullptr, 0, false, {}},
        {"text, no entry ended", {}, "one", 0, false, {}},
        {"one complete entry", {"one"}, nullptr, 1, false, {"one"}},
        {"two complete, a third being written", {"one", "two"}, "thr", 2, true, {"one", "two"}},
        {"an entry without text is dropped", {"one", "", "two"}, nullptr, 2, true, {"one", "two"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh log: its first page follows no page break and is an entry all the same.
        LogFixture f;
        for (const auto& p : c.pages) f.Page(p);
        if (c.writing) f.log.Append(c.writing, 16, 0, 0, 0, "");
        f.log.BuildPages();
        EXPECT_EQ(f.log.GetEntryCount(), c.wantCount);
        EXPECT_EQ(f.log.HasEntries(), c.wantHasEntries);
        for (size_t i = 0; i < c.wantTexts.size(); ++i)
            EXPECT_EQ(f.EntryText(int(i)), c.wantTexts[i].empty() ? Code(16, 0) : Code(16, 0) + c.wantTexts[i]);
        // Past the reachable entries nothing is read, whatever the index holds.
        MsgLogLine line;
        char voice[MSG_LOG_VOICE_BYTES] = "x";
        EXPECT_FALSE(f.log.GetEntryLine(c.wantCount, line));
        EXPECT_FALSE(f.log.GetEntryLine(-1, line));
        EXPECT_FALSE(f.log.GetEntryVoice(c.wantCount, voice));
        EXPECT_STREQ(voice, "");
        CSurface target;
        ASSERT_TRUE(target.Create32Bit(64, 64, false));
        EXPECT_FALSE(f.log.DrawPage(c.wantCount, 0, 0, &target, nullptr, 16, 0xFFFFFF, 0, 0, 2));
    }
}

TEST(MsgLog, AtMostTheNewest99EntriesAreReachable) {
    LogFixture f;
    f.log.BeginEntry();
    for (int i = 0; i < 150; ++i) f.Page("p" + std::to_string(i));
    f.log.BuildPages();
    EXPECT_EQ(f.log.GetEntryCount(), MSG_LOG_REACHABLE);
    EXPECT_EQ(f.EntryText(0), Code(16, 0) + "p51");
    EXPECT_EQ(f.EntryText(98), Code(16, 0) + "p149");
    EXPECT_EQ(f.log.SelectEntry(5), -1);
    EXPECT_EQ(f.log.SelectEntry(7), 5);

    f.log.Clear();
    f.log.BuildPages();
    EXPECT_EQ(f.log.GetEntryCount(), 0);
    EXPECT_FALSE(f.log.HasEntries());
    // After a clear the first page is again an entry of its own.
    f.Page("q0");
    f.Page("q1");
    f.log.BuildPages();
    EXPECT_EQ(f.log.GetEntryCount(), 2);
    EXPECT_EQ(f.EntryText(0), Code(16, 0) + "q0");
}

// The rows of a surface on which something was drawn.
std::vector<int> InkedRows(const CSurface& s) {
    // A row is listed once, at its first pixel that is not black, so the list is in rising order.
    // The surface must have been cleared to black before drawing.
    std::vector<int> rows;
    for (int y = 0; y < s.Height(); ++y) {
        for (int x = 0; x < s.Width(); ++x) {
            if (PixelOf(s, x, y) != 0) {
                rows.push_back(y);
                break;
            }
        }
    }
    return rows;
}

TEST(MsgLogDraw, EachPieceGetsARowOfItsOwnAndTheNameTheFirst) {
    // Rows are BASE + GAP = 24 pixels apart. The name has the row at 0 and the first piece always
    // the one at 24, even without a name, so that piece's band is rows 25 to 51 and the next one's
    // 49 to 75. The lower bound of a band is exclusive, and the few extra rows leave room for what
    // hangs below a glyph.
    const int BASE = 20, GAP = 4;
    const struct {
        const char* what;
        int face;
        std::vector<std::pair<std::string, int>> runs;  // text and size of one line
        std::vector<std::pair<int, int>> wantBands;      // inked rows lie within these
        std::vector<int> wantRowsOf;                     // and each of these bands has ink
    } cases[] = {
        {"one piece", 0, {{"AB", 28}}, {{BASE + GAP + 1, 2 * (BASE + GAP) + 4}}, {0}},
        {"a size change starts a row", 0, {{"AB", 28}, {"CD", 28}, {"EF", 14}},
         {{BASE + GAP + 1, 2 * (BASE + GAP) + 4}, {2 * (BASE + GAP) + 1, 3 * (BASE + GAP) + 4}}, {0, 1}},
        {"the speaker's name", 3, {{"AB", 28}}, {{1, BASE + 4}, {BASE + GAP + 1, 2 * (BASE + GAP) + 4}}, {0, 1}},
        {"a face past the string slots has no name", 300, {{"AB", 28}},
         {{BASE + GAP + 1, 2 * (BASE + GAP) + 4}}, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogFixture f;
        f.log.BeginEntry();
        // Runs of equal size join into one piece: "AB" and "CD" at 28 share a row, and "EF" at 14
        // starts the next.
        for (const auto& [text, size] : c.runs) f.log.Append(text.c_str(), size, 0, c.face, 0, "");
        f.log.Append("\n", 16, 0, 0, 0, "");
        f.log.BeginEntry();
        f.log.BuildPages();
        ASSERT_EQ(f.log.GetEntryCount(), 1);
        CSurface target;
        ASSERT_TRUE(target.Create32Bit(200, 120, false));
        target.Clear(0, 0, 0);
        ASSERT_TRUE(f.log.DrawPage(0, 0, 0, &target, nullptr, BASE, 0xFFFFFF, 0x404040, 0, GAP));
        const std::vector<int> rows = InkedRows(target);
        ASSERT_FALSE(rows.empty());
        for (int y : rows) {
            bool inside = false;
            for (const auto& [top, bottom] : c.wantBands) inside = inside || (y >= top && y < bottom);
            EXPECT_TRUE(inside) << "ink on row " << y;
        }
        // Staying inside the bands would also hold if a piece were not drawn, so each listed band
        // must have ink of its own.
        for (int band : c.wantRowsOf) {
            const auto [top, bottom] = c.wantBands[size_t(band)];
            bool inked = false;
            for (int y : rows) inked = inked || (y >= top && y < bottom);
            EXPECT_TRUE(inked) << "band " << band;
        }
    }
}

// The leftmost inked column within rows [top, bottom), -1 when none.
int LeftmostInk(const CSurface& s, int top, int bottom) {
    // Columns form the outer loop, so the first hit is the leftmost one whatever its row.
    for (int x = 0; x < s.Width(); ++x)
        for (int y = top; y < bottom; ++y)
            if (PixelOf(s, x, y) != 0) return x;
    return -1;
}

TEST(MsgLogDraw, APieceStartsWhereThePreviousPiecesCharactersMovedItInTheColourGiven) {
    LogFixture f;
    f.log.BeginEntry();
    // Sizes 28 and 29 make the same font at base height 20, so both pieces
    // draw the same glyphs; each one-byte character at 28 moves the next
    // piece by (28 - 14) / 2.
    f.log.Append("AB", 28, 0, 0, 0, "");
    // The size differs by one only to force a new code and with it a new piece on the next row.
    f.log.Append("AB", 29, 0, 0, 0, "");
    f.Page("");
    f.log.BuildPages();
    CSurface target;
    ASSERT_TRUE(target.Create32Bit(200, 120, false));
    target.Clear(0, 0, 0);
    ASSERT_TRUE(f.log.DrawPage(0, 10, 0, &target, nullptr, 20, 0xFF0000, 0, 0, 4));
    const int first = LeftmostInk(target, 25, 48), second = LeftmostInk(target, 49, 72);
    // Drawing starts at x = 10, so ink is expected from 11 on. The check also rules out the -1
    // that stands for no ink.
    ASSERT_GE(first, 11);
    // Two characters at 7 pixels each. Both pieces begin with the same glyph, so its own left
    // margin cancels out in the difference.
    EXPECT_EQ(second - first, 14);
    bool red = false;
    for (int y = 25; y < 72; ++y)
        for (int x = 0; x < 200; ++x) red = red || PixelOf(target, x, y) == 0xFF0000u;
    EXPECT_TRUE(red) << "0xRRGGBB: red is the top byte";
}

TEST(MsgLogDraw, KeepsTheStagesOwnStyle) {
    for (const auto& [bold, italic] : {std::pair{false, true}, {true, true}, {false, false}}) {
        SCOPED_TRACE(testing::Message() << bold << italic);
        LogFixture f;
        // The stage's style is set before drawing and differs from the text's style 0 in two of
        // the three cases; a DrawPage that left its own style behind would fail there.
        f.screen.SetFontStyle(bold, italic);
        f.log.BeginEntry();
        f.log.Append("AB", 16, 0, 3, 0, "");
        f.Page("");
        f.log.BuildPages();
        CSurface target;
        ASSERT_TRUE(target.Create32Bit(100, 100, false));
        ASSERT_TRUE(f.log.DrawPage(0, 0, 0, &target, nullptr, 16, 0xFFFFFF, 0, 0, 2));
        EXPECT_EQ(f.screen.IsFontBold(), bold);
        EXPECT_EQ(f.screen.IsFontItalic(), italic);
    }
}

}  // namespace
