#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/surface.h"
#include "graphics/text_advance.h"
#include "graphics/text_glyph.h"
#include "tests/graphics/text_fixture.h"

namespace {

constexpr ColorRef TEXT = MakeRgb(10, 200, 50);
constexpr ColorRef SHADOW = MakeRgb(90, 0, 130);
constexpr uint32_t BACK = 0x00403020;  // the pixel of FilledSurface(.., 0x40, 0x30, 0x20)

struct TextCase {
    const char* text;
    int32_t size;
    bool bold, italic;
};

// The rows mix one-byte and two-byte characters, bold and italic. The odd size 33 makes the halved
// advance truncate, and the anti-aliasing test also uses it to pick its case at the left edge.
const TextCase TEXTS[] = {
    {"A", 16, false, false},
    {"\x82\xA0", 16, false, false},                 // あ
    {"A\x82\xA0g", 24, true, false},                // Aあg
    {"\x88\xA4\x82\xA2\x82\xA4", 12, false, true},  // 亜いう
    {"Wy", 33, true, true},
};

std::string Trace(const TextCase& c) { return testing::PrintToString(c.text) + " @" + std::to_string(c.size); }

// The pen's way: half the size per byte, truncated per character.
int32_t PenAdvance(const char* text, int32_t size) {
    const std::string_view s(text);
    int32_t sum = 0;
    // Truncating per character matters at odd sizes: "Wy" at 33 gives 16 + 16 = 32, whereas
    // halving the sum of both would give 33.
    for (size_t i = 0; i < s.size(); i += size_t(SjisCharBytes(s, i))) sum += SjisCharBytes(s, i) * size / 2;
    return sum;
}

TEST(SurfaceText, DrawsInTheTextColourInsideTheCellsAndMovesWithThePen) {
    TextGlobals globals;
    for (const auto& c : TEXTS) {
        SCOPED_TRACE(Trace(c));
        const CFont font = StageFont(c.size, c.bold, c.italic);
        auto a = FilledSurface(300, 120, 0x40, 0x30, 0x20, true, 77);
        EXPECT_EQ(a->DrawText(30, 20, TEXT, font, c.size, c.text, false), PenAdvance(c.text, c.size));
        const InkBox ink = InkOn(*a, BACK);
        ASSERT_GT(ink.count, 0);
        // Inside the cells, allowing the overhang of a slanted or emboldened last character.
        EXPECT_GE(ink.box.left, 30 - 1);
        // For the bold row at size 24 the advance is 12 + 24 + 12 = 48, so ink may reach 30 + 48 +
        // 8 = 86. Bold may add one row at the bottom.
        EXPECT_LE(ink.box.right, 30 + PenAdvance(c.text, c.size) + c.size / 3);
        EXPECT_GE(ink.box.top, 20);
        EXPECT_LE(ink.box.bottom, 20 + c.size + (c.bold ? 1 : 0));
        for (int y = ink.box.top; y < ink.box.bottom; ++y)
            for (int x = ink.box.left; x < ink.box.right; ++x) {
                const uint32_t p = PixelAt(*a, x, y);
                // Unsmoothed text knows only two pixel values; a mixed colour anywhere in the ink
                // box would mean that smoothing had crept in.
                ASSERT_TRUE(p == BACK || p == PixelFor(TEXT)) << x << "," << y;
            }
        for (int i = 0; i < 300 * 120; ++i) ASSERT_EQ(a->AlphaPlane()[i], 77) << "plain text leaves alpha alone";
        // The same text elsewhere is the same ink moved.
        auto b = FilledSurface(300, 120, 0x40, 0x30, 0x20);
        b->DrawText(37, 23, TEXT, font, c.size, c.text, false);
        const InkBox moved = InkOn(*b, BACK);
        EXPECT_EQ(moved.count, ink.count);
        // The second text starts at (37, 23) instead of (30, 20), hence the shift by 7 and 3. The
        // equal count and box hold only because neither drawing touches a surface edge.
        EXPECT_EQ(moved.box, OffsetRect(ink.box, 7, 3));
    }
}

// Bi-level and smoothed alike; a cell left of or above the surface is drawn from the surface's rows.
TEST(SurfaceText, CharactersCutByTheSurfaceEdgesKeepTheirVisiblePart) {
    TextGlobals globals;
    const CFont font = StageFont(24);
    const char* text = "\x82\xA0W";
    struct EdgeCase {
        int32_t x, y;
        bool smooth;
    };
    const EdgeCase cases[] = {{-7, -9, false}, {30, -20, false}, {45, 35, false}, {-30, 10, false},
                              {-7, -9, true},  {30, -20, true},  {45, 35, true},  {-13, 4, true}};
    for (const EdgeCase e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << (e.smooth ? " smoothed" : ""));
        auto whole = FilledSurface(200, 200, 0x40, 0x30, 0x20);
        whole->DrawText(100, 100, TEXT, font, 24, text, e.smooth);
        auto cut = FilledSurface(50, 40, 0x40, 0x30, 0x20);
        cut->DrawText(e.x, e.y, TEXT, font, 24, text, e.smooth);
        // The visible window of the whole drawing, at (100 - x, 100 - y).
        const int ox = 100 - e.x, oy = 100 - e.y;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 50; ++x) ASSERT_EQ(PixelAt(*cut, x, y), PixelAt(*whole, ox + x, oy + y)) << x << "," << y;
    }
}

TEST(SurfaceText, SpacingFollowsEveryCharacter) {
    TextGlobals globals;
    const CFont font = StageFont(16);
    for (int32_t spacing : {0, 5, -3}) {
        SCOPED_TRACE(spacing);
        auto s = FilledSurface(200, 40, 0x40, 0x30, 0x20);
        // The characters advance 8 + 16 + 8 = 32, and the spacing is added three times: after the
        // last character too.
        EXPECT_EQ(s->DrawTextSpaced(10, 10, TEXT, font, 16, "|\x82\xA0|", false, spacing), 32 + 3 * spacing);
        // The second bar stands 16 + 2 x spacing right of the first.
        auto bars = [&](const CSurface& on) {
            // Lists where ink begins along row 18. A lit column directly after the last one listed
            // is passed over, so a bar up to two pixels wide counts once; the check that the lone
            // bar gives a single entry guards this.
            std::vector<int> columns;
            for (int x = 0; x < on.Width(); ++x)
                if (PixelAt(on, x, 18) == PixelFor(TEXT) && (columns.empty() || columns.back() != x - 1))
                    columns.push_back(x);
            return columns;
        };
        auto lone = FilledSurface(200, 40, 0x40, 0x30, 0x20);
        lone->DrawText(10, 10, TEXT, font, 16, "|", false);
        const std::vector<int> one = bars(*lone), all = bars(*s);
        ASSERT_EQ(one.size(), 1u);
        // The kana between the bars may cross row 18 as well and add entries, so only the first
        // and last are used.
        ASSERT_GE(all.size(), 2u);
        EXPECT_EQ(all.front(), one[0]);
        // From bar to bar the pen passes one bar (8), the kana (16) and two spacings: 34 pixels
        // for spacing 5, 18 for spacing -3.
        EXPECT_EQ(all.back(), one[0] + 24 + 2 * spacing);
    }
}

TEST(SurfaceText, ShadowsLieTwoRightAndOneDownUnderTheText) {
    TextGlobals globals;
    const CFont font = StageFont(20, true);
    const char* text = "A\x82\xA0";
    // The mask holds the plain text at the same place. Both the text pixels and, shifted by (2,
    // 1), the shadow pixels are predicted from it.
    auto mask = FilledSurface(120, 50, 0x40, 0x30, 0x20);
    mask->DrawText(10, 10, TEXT, font, 20, text, false);
    for (bool shadow : {false, true}) {
        SCOPED_TRACE(shadow);
        auto s = FilledSurface(120, 50, 0x40, 0x30, 0x20);
        // The width is 10 + 20 = 30 with or without the shadow, whose overhang is not counted.
        EXPECT_EQ(s->DrawTextShadow(10, 10, TEXT, SHADOW, font, 20, text, shadow), 30);
        int shadowPixels = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 120; ++x) {
                const bool inText = PixelAt(*mask, x, y) == PixelFor(TEXT);
                // The bounds are tested before the mask is read, since x - 2 and y - 1 would
                // otherwise leave the surface in the first columns and row.
                const bool inShadow = shadow && x >= 2 && y >= 1 && PixelAt(*mask, x - 2, y - 1) == PixelFor(TEXT);
                const uint32_t want = inText ? PixelFor(TEXT) : inShadow ? PixelFor(SHADOW) : BACK;
                ASSERT_EQ(PixelAt(*s, x, y), want) << x << "," << y;
                shadowPixels += want == PixelFor(SHADOW);
            }
        // Makes sure that some shadow shows beside the text; otherwise the loop could pass without
        // having seen a shadow pixel.
        EXPECT_EQ(shadowPixels > 0, shadow);
    }
}

// The 2x2 counts of a text drawn plainly at double size and twice the pen positions.
std::vector<int> DoubleSizeCounts(const char* text, int32_t x, int32_t y, int32_t size, const CFont& font, int w,
                                  int h) {
    auto big = FilledSurface(2 * w, 2 * h, 0, 0, 0);
    const CFont twice = font.Doubled();
    const std::string_view s(text);
    int32_t pen = x;
    for (size_t i = 0; i < s.size();) {
        const int n = SjisCharBytes(s, i);
        // Characters are drawn one at a time so that the pen advances at normal size and is
        // doubled afterwards. At size 33 a one-byte character moves it 16, doubled 32; a pen
        // running at size 66 would move 33 and drift from the text under test.
        big->DrawText(2 * pen, 2 * y, MakeRgb(255, 255, 255), twice, size, s.substr(i, size_t(n)), false);
        pen += GetCharAdvance(&font, s.data() + i, n, size);
        i += size_t(n);
    }
    std::vector<int> counts(size_t(w) * size_t(h));
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px)
            for (int k = 0; k < 4; ++k)
                counts[size_t(py * w + px)] += PixelAt(*big, 2 * px + k % 2, 2 * py + k / 2) != 0;
    return counts;
}

TEST(SurfaceText, AntiAliasedTextTakesItsAlphaFromTheCoveredSubPixels) {
    TextGlobals globals;
    // Indexed by the number of covered sub-pixels. Entry 0 is never looked up, because uncovered
    // pixels take the shadow or background branch below.
    const uint8_t alphaFor[5] = {0, 128, 170, 212, 255};
    for (const auto& c : TEXTS) {
        for (bool shadow : {false, true}) {
            SCOPED_TRACE(Trace(c) + (shadow ? " shadow" : ""));
            const CFont font = StageFont(c.size, c.bold, c.italic);
            const int w = 160, h = 70;
            // At the left edge the first character is cut; the surface's own bounds clip.
            const int32_t x = c.size == 33 ? -5 : 12, y = 9;
            auto s = FilledSurface(w, h, 0x40, 0x30, 0x20, true, 7);
            EXPECT_EQ(s->DrawTextAA(x, y, TEXT, SHADOW, font, c.size, c.text, shadow), PenAdvance(c.text, c.size));
            const std::vector<int> counts = DoubleSizeCounts(c.text, x, y, c.size, font, w, h);
            int seen[5] = {};
            for (int py = 0; py < h; ++py)
                for (int px = 0; px < w; ++px) {
                    const int n = counts[size_t(py * w + px)];
                    // This shadow lies two right and two down, one row lower than that of
                    // DrawTextShadow. A single covered sub-pixel is enough for a shadow pixel, so
                    // its edge is not graded.
                    const bool shaded = shadow && px >= 2 && py >= 2 && counts[size_t((py - 2) * w + px - 2)] > 0;
                    const uint8_t a = s->AlphaPlane()[py * w + px];
                    const uint32_t p = PixelAt(*s, px, py);
                    ++seen[n];
                    if (n > 0) {
                        ASSERT_EQ(a, alphaFor[n]) << px << "," << py;
                        // The colour is written unmixed even where one quarter is covered; only
                        // the alpha plane carries the partial coverage. Text is tested before
                        // shadow because it lies on top.
                        ASSERT_EQ(p, PixelFor(TEXT)) << px << "," << py;
                    } else if (shaded) {
                        ASSERT_EQ(a, 128) << px << "," << py;
                        ASSERT_EQ(p, PixelFor(SHADOW)) << px << "," << py;
                    } else {
                        ASSERT_EQ(a, 7) << px << "," << py;
                        ASSERT_EQ(p, BACK) << px << "," << py;
                    }
                }
            // Without these counts the test would also pass if neither the double-size text nor
            // the tested one drew anything.
            EXPECT_GT(seen[1] + seen[2] + seen[3], 0) << "edges are partly covered";
            EXPECT_GT(seen[4], 0);
        }
    }
}

TEST(SurfaceText, AntiAliasedTextNeedsAnAlphaPlane) {
    TextGlobals globals;
    const CFont font = StageFont(16);
    auto s = FilledSurface(60, 30, 0x40, 0x30, 0x20);
    // The return value is 0 and not the 16 that two one-byte characters would advance: without a
    // plane nothing is drawn and the pen does not move.
    EXPECT_EQ(s->DrawTextAA(2, 2, TEXT, SHADOW, font, 16, "AB", true), 0);
    EXPECT_EQ(InkOn(*s, BACK).count, 0);
    auto withAlpha = FilledSurface(60, 30, 0x40, 0x30, 0x20, true);
    EXPECT_EQ(withAlpha->DrawTextAA(2, 2, TEXT, SHADOW, CFont(), 16, "AB", true), 0) << "no font";
    EXPECT_EQ(InkOn(*withAlpha, BACK).count, 0);
}

TEST(SurfaceText, SmoothedCharactersMixTheirColourIntoThePictureByCoveredQuarters) {
    TextGlobals globals;
    for (const auto& c : TEXTS) {
        SCOPED_TRACE(Trace(c));
        const CFont font = StageFont(c.size, c.bold, c.italic);
        const int w = 160, h = 70;
        auto s = std::make_unique<CSurface>();
        s->Create32Bit(w, h, false);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = s->Row(y) + x * 4;
                // A background that changes from pixel to pixel shows whether the mix reads the
                // right place, which a flat colour would hide. Values past 255 wrap, which does no
                // harm here.
                p[0] = uint8_t(x * 3), p[1] = uint8_t(y * 5), p[2] = uint8_t(x + y), p[3] = 0;
            }
        auto before = std::make_unique<CSurface>();
        before->Create32Bit(w, h, false);
        std::memcpy(before->Bits(), s->Bits(), size_t(w) * h * 4);
        EXPECT_EQ(s->DrawText(12, 9, TEXT, font, c.size, c.text, true), PenAdvance(c.text, c.size));
        // Each character mixes in over its cell (its measured width and height rounded up to 4),
        // one after the other.
        const uint8_t colour[3] = {50, 200, 10};  // blue, green, red
        // Starts as the untouched picture and takes in one character after the other. Where cells
        // overlap, the later one mixes with the result of the earlier one, so the order must be
        // that of the text.
        std::vector<uint8_t> want(before->Bits(), before->Bits() + size_t(w) * h * 4);
        const std::string_view text(c.text);
        int32_t pen = 12;
        int mixed = 0;
        for (size_t i = 0; i < text.size();) {
            const int n = SjisCharBytes(text, i);
            const std::string one(text.substr(i, size_t(n)));
            const std::vector<int> counts = DoubleSizeCounts(one.c_str(), pen, 9, c.size, font, w, h);
            // Rounding up to a multiple of 4 turns a height of 33 into 36 and leaves 12 as it is.
            // Pixels outside this cell are not expected to change, even if the double-size drawing
            // has ink there.
            const int32_t cw = (font.MeasureChar(SjisCharCode(text, i, n)) + 3) / 4 * 4, ch = (c.size + 3) / 4 * 4;
            for (int y = 9; y < std::min(h, 9 + ch); ++y)
                for (int x = std::max(0, pen); x < std::min(w, pen + cw); ++x) {
                    const int k4 = counts[size_t(y * w + x)];
                    for (int k = 0; k < 3; ++k) {
                        uint8_t& v = want[size_t(y * w + x) * 4 + size_t(k)];
                        // With one quarter covered, blue 50 over 100 gives (50 + 3 * 100) / 4 =
                        // 87, truncated. No coverage keeps the old value and full coverage gives
                        // the text colour itself.
                        v = uint8_t((k4 * colour[k] + (4 - k4) * v) / 4);
                    }
                    mixed += k4 > 0 && k4 < 4;
                }
            pen += GetCharAdvance(&font, text.data() + i, n, c.size);
            i += size_t(n);
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int k = 0; k < 3; ++k)
                    ASSERT_EQ(s->Row(y)[x * 4 + k], want[size_t(y * w + x) * 4 + size_t(k)]) << x << "," << y << " " << k;
        EXPECT_GT(mixed, 0);
    }
}

}  // namespace
