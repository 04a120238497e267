#include "ui/message/msg_text.h"

#include "core/game_app.h"
#include "graphics/surface.h"
#include "msg_fixture.h"
#include "tests/support/scoped_value.h"

#include <gtest/gtest.h>

namespace {

// The text layer with the player's hide and the slide flag a window sets.
class TestText : public CMsgText {
public:
    using CMsgText::CMsgText;
    // Writes the flag directly, so a test can hide the layer without going through the calls a
    // player's action would take. The flag holds visible, hence the inversion.
    void SetHiddenByPlayer(bool hidden) { m_bVisible = hidden ? 0 : 1; }
    void SetSliding(bool on) { m_bSliding = on ? 1 : 0; }
};

// The layer is built from the base's window and host, which exist before this member and outlive
// it.
struct TextFixture : MsgFixture {
    TestText text{window, host};
};

// Dereferences the frame surface unchecked, so call it only after a successful Setup.
uint32_t FramePixel(CMsgText& t, int x, int y) { return PixelOf(*t.FrameSurface(), x, y); }
// Red is in the high byte here: Rgb(1, 2, 3) is 0x010203. The layer's Colour() has red in the low
// byte, so the two must not be compared.
uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | b; }

// The blend of an opaque pixel may round each channel down by one.
bool IsFramePixel(uint32_t p) {
    for (int i = 0; i < 3; ++i) {
        // The shift runs 16, 8, 0, which pairs red, green and blue with FRAME_RGB[0], [1] and [2].
        const int got = int(p >> (16 - 8 * i) & 0xFF), want = FRAME_RGB[i];
        if (got < want - 1 || got > want) return false;
    }
    return true;
}

TEST(MsgText, SetupTakesTheFrameAndAMissingPictureLeavesItNotSetUp) {
    const struct {
        const char *frame, *buttons, *indicator;
        bool want;
        const char* wantNotice;
    } cases[] = {
        {"FRAME.kkp", nullptr, nullptr, true, nullptr},
        {"FRAME.kkp", "BAR.kkp", "IND.kkp", true, nullptr},
        {"NOFRAME.kkp", nullptr, nullptr, false, "NOFRAME.kkp がオープンできません。"},
        {"FRAME.kkp", "NOBAR.kkp", "IND.kkp", false, "NOBAR.kkp がオープンできません。"},
        {"FRAME.kkp", "BAR.kkp", "NOIND.kkp", false, "NOIND.kkp がオープンできません。"},
        {nullptr, nullptr, nullptr, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame ? c.frame : "(null)");
        TextFixture f;
        EXPECT_EQ(f.text.Setup(c.frame, c.buttons, c.indicator, "MASK.KKD"), c.want);
        EXPECT_EQ(f.text.IsSetUp(), c.want);
        // Rows without a wanted notice do not look at the list at all, so the null frame row
        // proves only that Setup fails.
        if (c.wantNotice) {
            ASSERT_EQ(f.window.notices.size(), 1u);
            EXPECT_EQ(f.window.notices[0], c.wantNotice);
        }
        if (!c.want) continue;
        EXPECT_EQ(f.text.Width(), FRAME_W);
        EXPECT_EQ(f.text.Height(), FRAME_H);
        const CSurface* t = f.text.TextSurface();
        ASSERT_TRUE(t && t->AlphaPlane());
        EXPECT_EQ(t->Width(), FRAME_W);
        EXPECT_EQ(t->AlphaPlane()[FRAME_W * FRAME_H - 1], 0) << "the text surface starts transparent";
        EXPECT_FALSE(f.text.IsShown());
    }
}

TEST(MsgText, SettingsNeedSetupWhereTheyAskForIt) {
    TextFixture f;
    EXPECT_EQ(f.text.FontSize(), 16);
    EXPECT_TRUE(f.text.IsBold());
    EXPECT_FALSE(f.text.IsItalic());
    EXPECT_TRUE(f.text.HasShadow());
    EXPECT_EQ(f.text.Colour(MSG_COLOUR_TEXT), 0xFFFFFFu);
    EXPECT_EQ(f.text.Colour(MSG_COLOUR_SHADOW), 0u);
    EXPECT_EQ(f.text.Font().Height(), 16);

    // These three calls come before Setup and must change nothing; the same SetFontSize(30) takes
    // effect further down.
    f.text.SetFontSize(30);
    f.text.SetFontStyle(2);
    f.text.SetStringSlot(1, "before");
    EXPECT_EQ(f.text.FontSize(), 16) << "not set up";
    EXPECT_TRUE(f.text.IsBold());
    EXPECT_EQ(f.text.StringSlot(1), nullptr);

    ASSERT_TRUE(f.text.Setup("FRAME.kkp", nullptr, nullptr, nullptr));
    f.text.SetFontSize(30);
    EXPECT_EQ(f.text.Font().Height(), 30);
    const struct {
        uint32_t bits;
        bool bold, italic, shadow;
    } styles[] = {{0, false, false, false}, {1, true, false, false}, {2, false, true, false}, {7, true, true, true}};
    // Bits 1 and 2 alone give bold and italic; the shadow comes on only with 7. Bold and italic
    // must also reach the font itself, while the shadow is a setting of the layer.
    for (const auto& s : styles) {
        f.text.SetFontStyle(s.bits);
        EXPECT_EQ(f.text.IsBold(), s.bold);
        EXPECT_EQ(f.text.IsItalic(), s.italic);
        EXPECT_EQ(f.text.HasShadow(), s.shadow);
        EXPECT_EQ(f.text.Font().IsBold(), s.bold);
        EXPECT_EQ(f.text.Font().IsItalic(), s.italic);
    }
    // The last table row left all three styles on, so each flag has something to switch off. Flag
    // 3 names no style, and bold staying on shows that the call was ignored.
    f.text.SetStyleFlag(MSG_STYLE_ITALIC, false, true);
    f.text.SetStyleFlag(MSG_STYLE_SHADOW, false, false);
    f.text.SetStyleFlag(3, false, true);
    EXPECT_FALSE(f.text.Font().IsItalic());
    EXPECT_FALSE(f.text.HasShadow());
    EXPECT_TRUE(f.text.IsBold());

    f.text.SetColor(MSG_COLOUR_SHADOW, 1, 2, 3);
    f.text.SetColor(MSG_COLOUR_THIRD, 0x123456);
    f.text.SetColor(3, 0x777777);
    EXPECT_EQ(f.text.Colour(MSG_COLOUR_SHADOW), 0x030201u) << "red in the low byte";
    EXPECT_EQ(f.text.Colour(MSG_COLOUR_THIRD), 0x123456u);
    EXPECT_EQ(f.text.Colour(MSG_COLOUR_TEXT), 0xFFFFFFu);
}

TEST(MsgText, StringSlotKeepsItsCopyForTheSameText) {
    TextFixture f;
    ASSERT_TRUE(f.text.Setup("FRAME.kkp", nullptr, nullptr, nullptr));
    f.text.SetStringSlot(255, "name");
    const char* first = f.text.StringSlot(255);
    f.text.SetStringSlot(255, "name");
    // Compares addresses, not text: setting an equal string must not replace the copy, so a
    // pointer handed out earlier stays good. After a different text the old pointer is not used
    // again.
    EXPECT_EQ(f.text.StringSlot(255), first);
    f.text.SetStringSlot(255, "other");
    EXPECT_STREQ(f.text.StringSlot(255), "other");
    // 255 is the last slot. The numbers on both sides of the range are ignored, and reading one
    // gives null.
    f.text.SetStringSlot(256, "out");
    f.text.SetStringSlot(-1, "out");
    EXPECT_EQ(f.text.StringSlot(256), nullptr);
    f.text.SetStringSlot(255, nullptr);
    EXPECT_EQ(f.text.StringSlot(255), nullptr);
}

TEST(MsgText, FacesAreReadByNumberAndVariantOverTheBlankFace) {
    const struct {
        uint8_t variant;
        int32_t face;
        bool want;
        uint32_t wantPixel;
    } cases[] = {
        {0, 5, true, Rgb(5, 5, 5)},
        {0, 0, true, Rgb(1, 1, 1)},       // the blank face
        {0, 5000, true, Rgb(1, 1, 1)},    // outside 0..4095: face 0
        {0, -3, true, Rgb(1, 1, 1)},
        {0, 12, true, Rgb(112, 112, 112)},
        {1, 12, true, Rgb(12, 12, 12)},   // "FW012A"
        {0, 7, false, Rgb(FRAME_RGB[0], FRAME_RGB[1], FRAME_RGB[2])},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.variant) << " " << c.face);
        ScopedValue<uint8_t> variant(theApp.m_nFaceVariant, c.variant);
        TextFixture f;
        ASSERT_TRUE(f.text.Setup("FRAME.kkp", nullptr, nullptr, nullptr));
        f.text.SetFacePosition(100, 20);
        // Drops whatever Setup and SetFacePosition recorded, so the single repaint counted below
        // belongs to LoadFace.
        f.window.repaints.clear();
        EXPECT_EQ(f.text.LoadFace(c.face, 100, 20, f.text.FrameSurface(), true), c.want);
        // The face covers 100..119 by 20..39, so (110, 30) is its middle and (99, 30) lies just
        // left of it. For face 7, which fails to load, the frame's own colour must still be there.
        EXPECT_EQ(FramePixel(f.text, 110, 30), c.wantPixel);
        EXPECT_EQ(FramePixel(f.text, 99, 30), Rgb(FRAME_RGB[0], FRAME_RGB[1], FRAME_RGB[2]));
        if (c.want) {
            ASSERT_EQ(f.window.repaints.size(), 1u);
            EXPECT_EQ(f.window.repaints[0], (Rect{100, 20, 120, 40}));
        }
        f.text.ShowFace(c.face, false);
        // The number is kept as given: 5000 reads back as 5000 although face 0 is what gets loaded
        // for it.
        EXPECT_EQ(f.text.LastFace(), c.face);
        EXPECT_FALSE(f.text.LoadFace(c.face, 0, 0, nullptr, false)) << "no target";
    }
}

TEST(MsgText, MoveRepaintsBothPlacesWithinTheScreen) {
    TextFixture f;
    f.text.MoveTo(10, 10);
    EXPECT_TRUE(f.window.repaints.empty()) << "not set up";
    ASSERT_TRUE(f.text.Setup("FRAME.kkp", nullptr, nullptr, nullptr));
    // The old and new places are joined first and then cut to 800 x 600. The frame is 400 x 60, so
    // going from (0, 0) to (600, 100) gives 0..1000 by 0..160, cut to 800 wide. The last move ends
    // wholly off the screen, yet its place still stretches the area to the left and top edges. The
    // rows build on each other, so their order matters.
    const struct {
        Point to;
        Rect want;
    } moves[] = {
        {{600, 100}, {0, 0, 800, 160}},
        {{700, 550}, {600, 100, 800, 600}},
        {{-500, 0}, {0, 0, 800, 600}},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(testing::Message() << m.to.x << "," << m.to.y);
        f.window.repaints.clear();
        f.text.MoveTo(m.to.x, m.to.y);
        ASSERT_EQ(f.window.repaints.size(), 1u);
        EXPECT_EQ(f.window.repaints[0], m.want);
        EXPECT_EQ(f.text.Position(), m.to);
        EXPECT_EQ(f.text.HomePosition(), m.to);
    }
}

TEST(MsgText, DrawComposesOnlyAShownWindowAndAHiddenOneWhileItSlides) {
    const struct {
        const char* what;
        bool show, hidden, sliding;
        bool wantDrawn;
    } cases[] = {
        {"not shown", false, false, false, false},
        {"shown", true, false, false, true},
        {"hidden by the player", true, true, false, false},
        {"hidden and sliding away", true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TextFixture f;
        ASSERT_TRUE(f.text.Setup("FRAME.kkp", nullptr, nullptr, nullptr));
        f.text.MoveTo(100, 200);
        if (c.show) f.text.Show();
        // Both flags are set after Show, so nothing Show does to them can change the case.
        f.text.SetHiddenByPlayer(c.hidden);
        f.text.SetSliding(c.sliding);
        CSurface dest;
        ASSERT_TRUE(dest.Create32Bit(300, 300, false));
        dest.Clear(0, 0, 0);
        // The area (screen coordinates) lands at the destination point.
        f.text.Draw(dest, {0, 0}, Rect{150, 190, 450, 490});
        // The area starts at (150, 190), so destination row = screen y - 190. The window covers y
        // 200..259 and lands on rows 10..69; column 299 is screen x 449, still inside it.
        EXPECT_EQ(IsFramePixel(PixelOf(dest, 0, 10)), c.wantDrawn);
        EXPECT_EQ(PixelOf(dest, 0, 9), 0u) << "above the window";
        EXPECT_EQ(IsFramePixel(PixelOf(dest, 299, 69)), c.wantDrawn) << "the window ends at x 500 on the screen";
        // Not being a frame pixel could mean some other colour; this asks for the untouched black.
        if (!c.wantDrawn) {
            EXPECT_EQ(PixelOf(dest, 0, 10), 0u);
        }
        EXPECT_EQ(PixelOf(dest, 0, 70), 0u) << "below the window";
    }
}

}  // namespace
