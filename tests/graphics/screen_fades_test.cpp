// Colour fades (in the command and as the job the main loop steps) and the
// rule-mask transitions: window pixels at chosen frames against their formulas.
#include <gtest/gtest.h>

#include <map>

#include "graphics/screen.h"
#include "tests/graphics/painted_msg_windows.h"
#include "tests/graphics/stage_fixture.h"
#include "tools/masks/rule_mask_writer.h"

namespace {

// Slot 2 (shown) holds picture A, slot 5 picture B, both 800x600.
class Fades : public testing::Test {
protected:
    void SetUp() override {
        m_Window.m_pScreen = &m_Screen;
        m_Window.m_Images["A.kkp"] = [] { return NumberedSurface(1000, 600, 10); };
        m_Window.m_Images["B.kkp"] = [] { return NumberedSurface(800, 600, 150); };
        ASSERT_TRUE(m_Screen.Init());
        ASSERT_TRUE(m_Screen.LoadImage(2, "A"));
        ASSERT_TRUE(m_Screen.LoadImage(5, "B"));
        m_Screen.ShowSlot(2, 0, 0);
        m_t0 = m_Window.m_Clock.NowMs();
        m_Window.m_OnShow = [this] {
            auto& f = m_Frames[Elapsed()];
            f.clear();
            for (const Point& p : kProbes) f.push_back(m_Window.Pixel(p.x, p.y) & 0xFFFFFF);
        };
    }
    uint32_t Elapsed() { return m_Window.m_Clock.NowMs() - m_t0; }
    void Restart() { m_t0 = m_Window.m_Clock.NowMs(); m_Frames.clear(); m_Window.m_nResumes = 0; }
    static uint32_t Pack(unsigned r, unsigned g, unsigned b) { return r << 16 | g << 8 | b; }
    static unsigned Channel(uint32_t p, int c) { return (p >> (8 * c)) & 0xFF; }

    // (x + y) odd first, then even.
    static constexpr Point kProbes[] = {{1, 0}, {0, 0}, {301, 200}, {300, 200}};
    FakeStageWindow m_Window;
    CScreen m_Screen{&m_Window};
    uint32_t m_t0 = 0;
    std::map<uint32_t, std::vector<uint32_t>> m_Frames;
};

// Each frame moves one checkerboard half to the frame's weight: fading out with
// a = elapsed x 255 / d the weight is 255 - a, and a channel is (colour (255 - w) + p w) / 255.
TEST_F(Fades, ColourFadeOutMovesHalfThePixelsPerFrame) {
    m_Screen.ShowSlot(2, 100, 0);
    Restart();
    const auto a = NumberedSurface(1000, 600, 10);
    const uint8_t colour[3] = {40, 120, 250};  // blue, green, red
    m_Screen.FadeColor(1020, -1, colour[2], colour[1], colour[0]);
    EXPECT_EQ(Elapsed(), 1020u);
    EXPECT_EQ(m_Window.m_nResumes, 1);
    // Frame f (from 0) has alpha f + 1 and comes at 4 (f + 1) ms; its parity is f's.
    for (unsigned alpha : {1u, 2u, 100u, 101u, 254u}) {
        SCOPED_TRACE(alpha);
        ASSERT_TRUE(m_Frames.count(4 * alpha));
        const auto& f = m_Frames[4 * alpha];
        for (size_t i = 0; i < 4; ++i) {
            const Point p = kProbes[i];
            const bool fresh = (i % 2 == 0) == ((alpha - 1) % 2 == 0);
            const unsigned w = 255 - (fresh ? alpha : alpha - 1);
            const uint32_t picture = PixelOf(*a, p.x + 100, p.y);
            uint32_t want = 0;
            for (int c = 0; c < 3; ++c) want |= (colour[c] * (255 - w) + Channel(picture, c) * w) / 255 << (8 * c);
            EXPECT_EQ(f[i], want) << i;
        }
    }
    // The shown area is the colour, the rest of the slot untouched, and the log agrees.
    EXPECT_EQ(PixelOf(*m_Screen.GetSlot(2), 100, 0), Pack(250, 120, 40));
    EXPECT_EQ(PixelOf(*m_Screen.GetSlot(2), 99, 0), PixelOf(*a, 99, 0));
    const auto records = m_Screen.DrawLog().SlotRecords(2);
    EXPECT_EQ(records.back().kind, DRAWOP_FILLRECT);
    EXPECT_EQ(records.back().dest, (Rect{100, 0, 900, 600}));
}

TEST_F(Fades, ColourFadeInStartsFromTheColourAndEndsInTheSlot) {
    const auto b = NumberedSurface(800, 600, 150);
    m_Screen.FadeColor(510, 133, 0, 0, 255);  // slot 133 is slot 5
    EXPECT_EQ(Elapsed(), 510u);
    ASSERT_TRUE(m_Frames.count(2));
    const uint32_t p = PixelOf(*b, 1, 0);
    uint32_t want = 0;
    const uint8_t colour[3] = {255, 0, 0};
    for (int c = 0; c < 3; ++c) want |= (colour[c] * 254 + Channel(p, c) * 1) / 255 << (8 * c);
    EXPECT_EQ(m_Frames[2][0], want);
    EXPECT_EQ(m_Frames[2][1], Pack(0, 0, 255)) << "the other half still shows the colour";
    EXPECT_EQ(PixelOf(*m_Screen.GetSlot(2), 5, 5), PixelOf(*b, 5, 5));
    EXPECT_EQ(m_Screen.DrawLog().SlotRecords(2).back().groupOp, uint32_t(DRAWOP_TRANSITION));
}

TEST_F(Fades, ColourFadeEdges) {
    // No time: the end picture at once, recorded, resumed.
    m_Screen.FadeColor(0, 5, 0, 0, 0);
    EXPECT_EQ(Elapsed(), 0u);
    EXPECT_EQ(m_Window.m_nResumes, 1);
    EXPECT_EQ(PixelOf(*m_Screen.GetSlot(2), 5, 5), PixelOf(*NumberedSurface(800, 600, 150), 5, 5));
    m_Screen.FadeColor(0, -1, 1, 2, 3);
    EXPECT_EQ(PixelOf(*m_Screen.GetSlot(2), 5, 5), Pack(1, 2, 3));
    EXPECT_EQ(m_Screen.DrawLog().SlotRecords(2).back().kind, DRAWOP_FILLRECT);
    // A click ends it on the next frame with the end picture.
    Restart();
    m_Window.m_Advance = [this](uint32_t now) { return now - m_t0 >= 100; };
    m_Screen.FadeColor(100000, -1, 9, 9, 9);
    EXPECT_LE(Elapsed(), 500u);
    EXPECT_EQ(PixelOf(*m_Screen.GetSlot(2), 5, 5), Pack(9, 9, 9));
    m_Window.m_Advance = nullptr;
    // Without a shown picture nothing is drawn or recorded, and the engine goes on.
    m_Screen.HideDisplay();
    Restart();
    const size_t records = m_Screen.DrawLog().SlotRecords(2).size();
    m_Screen.FadeColor(1000, -1, 7, 7, 7);
    EXPECT_EQ(m_Window.m_nResumes, 1);
    EXPECT_TRUE(m_Frames.empty() || m_Frames.begin()->second[0] == 0);
    EXPECT_EQ(m_Screen.DrawLog().SlotRecords(2).size(), records);
    EXPECT_EQ(PixelOf(*m_Screen.GetSlot(2), 5, 5), Pack(9, 9, 9));
}

// The job draws its frames as the passes step it and ends in the colour, recorded.
TEST_F(Fades, FadeJobStepsWithThePasses) {
    ASSERT_TRUE(m_Screen.StartFadeJob(255, 200, 0, 0));
    EXPECT_TRUE(m_Screen.InTransition());
    int passes = 0;
    while (m_Screen.StepFadeJob()) {
        ++passes;
        m_Window.m_Clock.SleepMs(1);
        ASSERT_LT(passes, 1000);
    }
    EXPECT_EQ(Elapsed(), 255u);
    EXPECT_EQ(m_Frames.size(), 255u) << "one frame per alpha";
    EXPECT_FALSE(m_Screen.InTransition());
    EXPECT_EQ(PixelOf(*m_Screen.GetSlot(2), 5, 5), Pack(200, 0, 0));
    EXPECT_EQ(m_Window.Pixel(5, 5) & 0xFFFFFF, Pack(200, 0, 0));
    EXPECT_EQ(m_Screen.DrawLog().SlotRecords(2).back().kind, DRAWOP_FILLRECT);
    EXPECT_EQ(m_Window.m_nResumes, 0) << "the main window resumes the engine";
    // A repaint meanwhile shows the fade, not the old picture.
    Restart();
    ASSERT_TRUE(m_Screen.StartFadeJob(1000, 0, 0, 0));
    m_Window.m_Clock.SleepMs(500);
    ASSERT_TRUE(m_Screen.StepFadeJob());
    const uint32_t during = m_Window.Pixel(0, 0);
    m_Screen.OnPaint(nullptr);
    EXPECT_EQ(m_Window.Pixel(0, 0), during);
    // Ending it early (the window closes) leaves the colour.
    m_Screen.EndFadeJob();
    EXPECT_FALSE(m_Screen.StepFadeJob());
    EXPECT_EQ(PixelOf(*m_Screen.GetSlot(2), 5, 5), 0u);
    // Without a shown picture it only keeps the time.
    m_Screen.HideDisplay();
    Restart();
    const size_t records = m_Screen.DrawLog().SlotRecords(2).size();
    ASSERT_TRUE(m_Screen.StartFadeJob(100, 9, 9, 9));
    while (m_Screen.StepFadeJob()) m_Window.m_Clock.SleepMs(1);
    EXPECT_EQ(Elapsed(), 100u);
    EXPECT_EQ(m_Screen.DrawLog().SlotRecords(2).size(), records);
    EXPECT_FALSE(m_Screen.StartFadeJob(0, 9, 9, 9));
}

class RuleTransitions : public Fades {
protected:
    void Mask(const char* name, int w, int h, uint8_t value) {
        m_Window.m_DataFiles[name] = tools::WriteRuleMask(w, h, std::vector<uint8_t>(size_t(w) * size_t(h), value));
    }
    // (new q + old (255 - q)) >> 8 on each channel.
    static uint32_t Mix(uint32_t n, uint32_t o, unsigned wn, unsigned wo) {
        uint32_t out = 0;
        for (int c = 0; c < 3; ++c) out |= ((Channel(n, c) * wn + Channel(o, c) * wo) >> 8) << (8 * c);
        return out;
    }
    void ExpectNewPictureLogged() {
        EXPECT_EQ(PixelOf(*m_Screen.GetSlot(2), 5, 5), PixelOf(*m_B, 5, 5));
        EXPECT_EQ(PixelOf(*m_Screen.GetSlot(2), 900, 5), PixelOf(*m_A, 900, 5)) << "only 800x600 is copied";
        const auto records = m_Screen.DrawLog().SlotRecords(2);
        EXPECT_EQ(records.back().groupOp, uint32_t(DRAWOP_TRANSITION));
        EXPECT_EQ(records.back().dest, (Rect{0, 0, 800, 600}));
    }
    std::unique_ptr<CSurface> m_A = NumberedSurface(1000, 600, 10), m_B = NumberedSurface(800, 600, 150);
};

TEST_F(RuleTransitions, SoftEdgeSweepsThroughTheMaskValues) {
    Mask("ALL.bin", 4, 4, 255);
    m_Screen.RuleTransition(0, 5, 1000, 0, 0, "ALL.bin");
    EXPECT_EQ(Elapsed(), 1000u);
    const uint32_t n = PixelOf(*m_B, 1, 0), o = PixelOf(*m_A, 1, 0);
    // level = acc x 1024 / 1000 - 512 and q = 255 + level within 0..255; acc is the frame's time.
    int ramp = 0;
    for (const auto& [t, f] : m_Frames) {
        if (t >= 1000) continue;
        const int64_t q = std::clamp<int64_t>(255 + std::min<int64_t>(int64_t(t) * 1024 / 1000 - 512, 255), 0, 255);
        EXPECT_EQ(f[0], Mix(n, o, unsigned(q), 255 - unsigned(q))) << t;
        ramp += q > 0 && q < 255;
    }
    EXPECT_GT(ramp, 10) << "frames on the way, not a cut";
    ExpectNewPictureLogged();
    // A mask of zeros changes nothing before the final copy.
    Mask("NONE.bin", 4, 4, 0);
    Restart();
    m_Screen.ShowSlot(2, 0, 0);
    m_Screen.LoadImage(2, "A");
    m_Screen.RuleTransition(0, 5, 400, 0, 0, "NONE.bin");
    ASSERT_GT(m_Frames.size(), 10u);
    EXPECT_EQ(std::prev(m_Frames.end(), 2)->second[0], Mix(0, PixelOf(*m_A, 1, 0), 0, 255));
    ExpectNewPictureLogged();
}

// The windows are drawn over both pictures, so they stay in place while the picture under them changes.
TEST_F(RuleTransitions, TheMessageWindowsStayOverBothPictures) {
    auto windows = std::make_unique<PaintedMsgWindows>(Rect{290, 190, 310, 210}, 0x2040E0);
    const PaintedMsgWindows& painted = *windows;
    m_Screen.AttachMsgWindows(std::move(windows));
    Restart();
    Mask("ALL.bin", 4, 4, 255);
    m_Screen.RuleTransition(1, 5, 1000, 0, 0, "ALL.bin");
    // The hard edge: a pixel with m' = 1 shows the new picture once the level passes 1.
    const uint32_t o = PixelOf(*m_A, 300, 200), n = PixelOf(*m_B, 300, 200);
    bool before = false, after = false;
    for (const auto& [t, f] : m_Frames) {
        if (t >= 1000) continue;
        const bool isNew = int64_t(t) * 256 / 1000 > 1;
        EXPECT_EQ(f[3], painted.Over(isNew ? n : o)) << t;
        EXPECT_EQ(f[1], isNew ? PixelOf(*m_B, 0, 0) : PixelOf(*m_A, 0, 0)) << "outside the window, at " << t;
        (isNew ? after : before) = true;
    }
    EXPECT_TRUE(before && after);
    EXPECT_EQ(m_Window.Pixel(300, 200) & 0xFFFFFF, painted.Over(n));
}

TEST_F(RuleTransitions, HardEdgeAndDelayedFades) {
    // Hard, inverted: the new pixel once m is below level = acc x 256 / t1.
    Mask("HALF.bin", 2, 1, 100);
    m_Screen.RuleTransition(1, 5, -256, 1, 0, "HALF.bin");
    EXPECT_EQ(Elapsed(), 256u) << "a negative time counts as positive";
    for (const auto& [t, f] : m_Frames) EXPECT_EQ(f[0], t > 100 ? PixelOf(*m_B, 1, 0) : PixelOf(*m_A, 1, 0)) << t;
    ExpectNewPictureLogged();
    // Delayed: t1 = 100, t2 = 10 takes 2650 ms; m' = 100 starts at 1000 and is done at 1100.
    Mask("DELAY.bin", 2, 1, 156);
    Restart();
    m_Screen.LoadImage(2, "A");
    m_Screen.RuleTransition(2, 5, 100, 0, 10, "DELAY.bin");
    EXPECT_GE(Elapsed(), 2650u);
    EXPECT_LT(Elapsed(), 2660u);
    const uint32_t n = PixelOf(*m_B, 1, 0), o = PixelOf(*m_A, 1, 0);
    int during = 0;
    for (const auto& [t, f] : m_Frames) {
        const int64_t e = int64_t(t) - 1000;
        const unsigned q = unsigned(std::clamp<int64_t>(e, 0, 100) * 255 / 100);
        EXPECT_EQ(f[0], e < 0 ? o : e >= 100 ? n : Mix(n, o, q, 255 - q)) << t;
        during += e >= 0 && e < 100;
    }
    EXPECT_GT(during, 5);
    ExpectNewPictureLogged();
}

// A mask whose height is 0 or below has no rows: it runs as a mask of zeros, which the
// delayed fade starts at once, every pixel over t1.
TEST_F(RuleTransitions, AMaskWithoutRowsRunsAsAMaskOfZeros) {
    const std::vector<uint8_t> values(4 * 4, 200);
    for (int32_t h : {0, -4}) {
        SCOPED_TRACE(h);
        m_Window.m_DataFiles["ROWLESS.bin"] = tools::WriteRuleMaskHeader(4, h, 4, 4, values);
        m_Screen.LoadImage(2, "A");
        Restart();
        m_Screen.RuleTransition(2, 5, 100, 0, 10, "ROWLESS.bin");
        EXPECT_GE(Elapsed(), 2650u);
        const uint32_t n = PixelOf(*m_B, 1, 0), o = PixelOf(*m_A, 1, 0);
        int during = 0;
        for (const auto& [t, f] : m_Frames) {
            const unsigned q = unsigned(std::min<int64_t>(t, 100) * 255 / 100);
            EXPECT_EQ(f[0], t >= 100 ? n : Mix(n, o, q, 255 - q)) << t;
            during += t < 100;
        }
        EXPECT_GT(during, 5);
        ExpectNewPictureLogged();
    }
}

TEST_F(RuleTransitions, WithoutTimeMaskOrVariantThePictureChangesAtOnce) {
    struct Case {
        int variant;
        int32_t t1, t2;
        const char* mask;
    } cases[] = {
        {1, 0, 0, "ALL.bin"},       // hard edge without time (skipping)
        {0, -500, 0, "ALL.bin"},    // a negative time is none
        {2, -5, -5, "ALL.bin"},
        {0, 500, 0, "MISSING.bin"}, // no mask: a cut, as the log shows it
        {3, 500, 0, "ALL.bin"},     // no such variant
    };
    Mask("ALL.bin", 4, 4, 255);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.variant << " " << c.t1 << " " << c.mask);
        m_Screen.LoadImage(2, "A");
        Restart();
        m_Screen.RuleTransition(c.variant, 5, c.t1, 0, c.t2, c.mask);
        EXPECT_EQ(Elapsed(), 0u);
        ExpectNewPictureLogged();
        EXPECT_TRUE(m_Window.m_Errors.empty());
    }
    // A click ends it at once; an absent source changes and records nothing.
    m_Screen.LoadImage(2, "A");
    Restart();
    m_Window.m_Advance = [this](uint32_t now) { return now - m_t0 >= 50; };
    m_Screen.RuleTransition(2, 5, 600000, 0, 600000, "ALL.bin");
    EXPECT_LE(Elapsed(), 58u) << "the next frame";
    ExpectNewPictureLogged();
    const size_t records = m_Screen.DrawLog().SlotRecords(2).size();
    m_Screen.RuleTransition(0, 9, 100, 0, 0, "ALL.bin");
    EXPECT_EQ(m_Screen.DrawLog().SlotRecords(2).size(), records);
}

}  // namespace
