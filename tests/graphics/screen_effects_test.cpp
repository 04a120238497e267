// The stripe wipes, splits, slides, blinds, block sweeps and the crossfade: the
// picture at chosen instants on the virtual clock against the effect's formula,
// worked out here line by line.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "graphics/screen.h"
#include "tests/graphics/painted_msg_windows.h"
#include "tests/graphics/stage_fixture.h"

namespace {

// Slot 2 (shown) holds picture A and slot 5 picture B, both w x h.
class Effects : public testing::Test {
protected:
    // A fresh pair of pictures each time, so a table of cases can share the fixture.
    void Make(int w, int h) {
        m_Window.m_OnShow = nullptr;
        m_Screen.CreateSlot(2, 0, 0);
        m_Screen.CreateSlot(5, 0, 0);
        m_Seen.clear();
        m_Window.m_Advance = nullptr;
        m_Window.m_bSkipping = false;
        m_w = w;
        m_h = h;
        m_Window.m_pScreen = &m_Screen;
        m_Window.m_Images["A.kkp"] = [w, h] { return NumberedSurface(w, h, 10); };
        m_Window.m_Images["B.kkp"] = [w, h] { return NumberedSurface(w, h, 150); };
        ASSERT_TRUE(m_Screen.Init());
        ASSERT_TRUE(m_Screen.LoadImage(2, "A"));
        ASSERT_TRUE(m_Screen.LoadImage(5, "B"));
        m_Screen.ShowSlot(2, 0, 0);
        m_A = NumberedSurface(w, h, 10);
        m_B = NumberedSurface(w, h, 150);
        m_t0 = m_Window.m_Clock.NowMs();
        // Which pixels of the shown slot hold B, after every present.
        m_Window.m_OnShow = [this] { m_Seen[m_Window.m_Clock.NowMs() - m_t0] = NewPixels(); };
    }
    std::vector<bool> NewPixels() {
        std::vector<bool> out(size_t(m_w) * size_t(m_h));
        const CSurface& shown = *m_Screen.GetSlot(2);
        for (int y = 0; y < m_h; ++y)
            for (int x = 0; x < m_w; ++x) out[size_t(y) * size_t(m_w) + size_t(x)] = PixelOf(shown, x, y) == PixelOf(*m_B, x, y);
        return out;
    }
    // The picture as it stood at t ms after the start.
    const std::vector<bool>& At(uint32_t t) const {
        auto it = m_Seen.upper_bound(t);
        EXPECT_NE(it, m_Seen.begin()) << "nothing shown by " << t;
        return std::prev(it)->second;
    }
    bool IsNew(uint32_t t, int x, int y) const { return At(t)[size_t(y) * size_t(m_w) + size_t(x)]; }
    uint32_t Elapsed() { return m_Window.m_Clock.NowMs() - m_t0; }
    void ExpectAllNew() {
        for (bool b : NewPixels()) ASSERT_TRUE(b);
    }
    void ExpectLoggedWholeSlot() {
        const auto records = m_Screen.DrawLog().SlotRecords(2);
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records.back().dest, (Rect{0, 0, m_w, m_h}));
        EXPECT_EQ(records.back().src, (Rect{0, 0, m_w, m_h}));
    }
    void Run(int type, int32_t d, int32_t p1 = 0, int32_t p2 = 0, int32_t p3 = 0, int32_t p4 = 0) {
        m_Seen[0] = NewPixels();
        m_Screen.Transition(5, 0, 0, m_w, m_h, 0, 0, d, p1, p2, p3, p4, type);
    }

    FakeStageWindow m_Window;
    CScreen m_Screen{&m_Window};
    int m_w = 0, m_h = 0;
    std::unique_ptr<CSurface> m_A, m_B;
    uint32_t m_t0 = 0;
    std::map<uint32_t, std::vector<bool>> m_Seen;
};

TEST_F(Effects, StripeWipesFillTheirStaggeredStripsLineByLine) {
    struct Case {
        int mode;
        int type;
    } cases[] = {{0, TRANS_STRIPES_A}, {1, TRANS_STRIPES_B}, {2, TRANS_STRIPES_A}, {3, TRANS_STRIPES_A}, {7, TRANS_STRIPES_B}};
    const int64_t S = 20, G = 600, T = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        SetUp();
        const bool rows = c.mode <= 1;
        Make(rows ? 3 : 800, rows ? 600 : 3);
        Run(c.type, int32_t(T), 0, int32_t(S), c.mode, int32_t(G));
        EXPECT_EQ(Elapsed(), uint32_t(T));
        const int64_t L = rows ? 600 : 800, n = L / S, s = G / n, D = T - G;
        const bool forward = c.mode == 0 || c.mode == 2;
        for (uint32_t t : {20u, 21u, 40u, 300u, 420u, 599u, 600u, 640u, 999u}) {
            for (int64_t i = 0; i < L; ++i) {
                const int64_t q = forward ? i : L - i, k = q / S;
                const int64_t tk = int64_t(t) - (n - k) * s;
                const int64_t reached = tk > 0 ? tk * S / D : 0;
                const bool want = reached > 0 && q - k * S <= reached;
                ASSERT_EQ(IsNew(t, rows ? 0 : int(i), rows ? int(i) : 0), want) << "t " << t << " line " << i;
            }
        }
        ExpectAllNew();
        ExpectLoggedWholeSlot();
    }
    // The example: in mode 0 strip 29 (rows 580-599) runs from 20 to 420 ms, strip 0 from 600 ms.
    SetUp();
    Make(3, 600);
    Run(TRANS_STRIPES_A, 1000, 0, 20, 0, 600);
    for (int y = 580; y < 600; ++y) EXPECT_FALSE(IsNew(20, 0, y)) << y;
    for (int y = 580; y < 600; ++y) EXPECT_TRUE(IsNew(420, 0, y)) << y;
    EXPECT_FALSE(IsNew(619, 0, 0));
    EXPECT_TRUE(IsNew(620, 0, 0));
    EXPECT_FALSE(IsNew(979, 0, 19));
    EXPECT_TRUE(IsNew(980, 0, 19));
}

TEST_F(Effects, StripeWipeEdges) {
    // A stagger not below the duration moves no strip: the new picture comes whole at the end.
    Make(3, 600);
    Run(TRANS_STRIPES_A, 500, 0, 20, 0, 500);
    ASSERT_EQ(m_Seen.size(), 2u);
    EXPECT_EQ(m_Seen.rbegin()->first, 500u);
    ExpectAllNew();
    // A click ends it on the next frame.
    SetUp();
    Make(3, 600);
    m_Window.m_Advance = [this](uint32_t now) { return now - m_t0 >= 100; };
    Run(TRANS_STRIPES_B, 100000, 0, 20, 1, 600);
    EXPECT_LE(Elapsed(), 101u);
    ExpectAllNew();
    // While skipping: one frame, the whole picture.
    SetUp();
    Make(800, 3);
    m_Window.m_bSkipping = true;
    Run(TRANS_STRIPES_A, 100000, 0, 30, 2, 100);
    EXPECT_EQ(Elapsed(), 1u);
    ExpectAllNew();
}

// Splits: the new picture's halves come in from the two edges. Slides: the old
// picture's halves go out to them over the new one.
TEST_F(Effects, SplitsAndSlidesMoveTheirHalves) {
    const int64_t T = 1000;
    for (int type : {TRANS_SPLIT_H, TRANS_SPLIT_V, TRANS_SLIDE_H, TRANS_SLIDE_V}) {
        SCOPED_TRACE(type);
        SetUp();
        const bool vertical = type == TRANS_SPLIT_V || type == TRANS_SLIDE_V;
        const bool split = type == TRANS_SPLIT_H || type == TRANS_SPLIT_V;
        Make(vertical ? 2 : 800, vertical ? 600 : 2);
        std::map<uint32_t, std::vector<uint32_t>> lines;
        m_Window.m_OnShow = [&] {
            std::vector<uint32_t>& line = lines[Elapsed()];
            line.clear();
            for (int i = 0; i < (vertical ? 600 : 800); ++i)
                line.push_back(PixelOf(*m_Screen.GetSlot(2), vertical ? 1 : i, vertical ? i : 1));
        };
        Run(type, int32_t(T));
        EXPECT_EQ(Elapsed(), uint32_t(T));
        const int64_t E = vertical ? 600 : 800, half = E / 2;
        auto a = [&](int64_t i) { return PixelOf(*m_A, vertical ? 1 : int(i), vertical ? int(i) : 1); };
        auto b = [&](int64_t i) { return PixelOf(*m_B, vertical ? 1 : int(i), vertical ? int(i) : 1); };
        for (uint32_t t : {4u, 250u, 500u, 999u}) {
            SCOPED_TRACE(t);
            ASSERT_TRUE(lines.count(t));
            const std::vector<uint32_t>& line = lines[t];
            const int64_t m = half * t / T, r = half - m;
            for (int64_t i = 0; i < E; ++i) {
                uint32_t want;
                if (split) want = i < m ? b(i + half - m) : i >= E - m ? b(i - (E - m) + half) : a(i);
                else want = i < r ? a(i + m) : i >= E - r ? a(i - (E - r) + half) : b(i);
                ASSERT_EQ(line[size_t(i)], want) << i;
            }
        }
        // The example of half time: columns 200-399 and 400-599 at the edges.
        if (!vertical) {
            EXPECT_EQ(lines[500][0], split ? b(200) : a(200));
            EXPECT_EQ(lines[500][799], split ? b(599) : a(599));
            EXPECT_EQ(lines[500][400], split ? a(400) : b(400));
        }
        ExpectAllNew();
        ExpectLoggedWholeSlot();
    }
}

// Only the slot's own picture moves, presented through the view offset.
TEST_F(Effects, EffectObjectsPresentThroughTheViewOffset) {
    Make(1000, 600);
    m_Screen.ShowSlot(2, 100, 0);
    m_Window.m_Shown.clear();
    Run(TRANS_SPLIT_H, 100);
    ASSERT_FALSE(m_Window.m_Shown.empty());
    // Piece B of the first frame lands at slot x = 1000 - m, window x = 900 - m.
    const Rect first = m_Window.m_Shown[1].rect;
    EXPECT_EQ(first.right, 800);
    EXPECT_EQ(m_Window.Pixel(0, 0), PixelOf(*m_B, 100, 0));
}

// Blinds: after step k every row r with (r mod p1) below min((k + 1) p2, p1) is new.
TEST_F(Effects, BlindsRevealASliceOfEveryBlindPerStep) {
    struct Case {
        bool rows;
        int32_t p1, p2, d;
        int steps;
    } cases[] = {
        {true, 60, 10, 600, 6},      // six steps 100 ms apart
        {true, 70, 20, 600, 4},      // the last slice of each blind is 10 lines
        {false, 10, 20, 1000, 10},   // p2 above p1 becomes 1
        {true, -5, 0, 300, 1},       // below 1 counts as 1
        {false, 1000, 100, 1000, 10} // blinds longer than the extent: steps past it draw nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p1 << " " << c.p2);
        SetUp();
        Make(c.rows ? 2 : 800, c.rows ? 600 : 2);
        Run(c.rows ? TRANS_BLINDS_ROWS : TRANS_BLINDS_COLUMNS, c.d, c.p1, c.p2);
        const int64_t p1 = std::max(c.p1, 1), p2 = p1 < std::max(c.p2, 1) ? 1 : std::max(c.p2, 1);
        const int64_t T = c.d / c.steps, E = c.rows ? 600 : 800;
        EXPECT_EQ(Elapsed(), uint32_t(T * c.steps));
        for (int64_t k = 0; k < c.steps && k * p2 < E; ++k) {
            for (int64_t r = 0; r < E; ++r) {
                const bool want = r % p1 < std::min((k + 1) * p2, p1);
                ASSERT_EQ(IsNew(uint32_t(k * T), c.rows ? 0 : int(r), c.rows ? int(r) : 0), want) << k << " " << r;
            }
        }
        ExpectAllNew();
    }
}

// A present that runs late (250 ms of a 100 ms step) draws the steps that fell due meanwhile
// with the next one: every picture shown is the formula's at the moment it was shown.
TEST_F(Effects, BlindsDrawTheStepsDueWhileAPresentRanLateTogether) {
    for (const bool rows : {true, false}) {
        SCOPED_TRACE(rows);
        SetUp();
        Make(rows ? 2 : 600, rows ? 600 : 2);
        const auto record = m_Window.m_OnShow;
        int shown = 0;
        m_Window.m_OnShow = [&] {
            record();
            ++shown;
            m_Window.m_Clock.SleepMs(250);
        };
        Run(rows ? TRANS_BLINDS_ROWS : TRANS_BLINDS_COLUMNS, 600, 60, 10);
        // Steps 0, 1-2 and 3-5 (not one present each), then the closing copy and the repaint.
        EXPECT_EQ(shown, 5);
        for (const auto& [t, seen] : m_Seen) {
            const int64_t reached = std::min<int64_t>(t / 100 + 1, 6) * 10;
            for (int64_t r = 0; r < 600; ++r) {
                const bool want = r % 60 < reached;
                ASSERT_EQ(seen[size_t(rows ? 2 * r : r)], want) << t << " " << r;
            }
        }
        ExpectAllNew();
    }
}

// Block sweep: the column at offset u of block b is drawn by the forward strip of pass
// u / p2 at step pass x B + b, or by the mirrored strip of pass (p1 - 1 - u) / p2 at step
// pass x B + (B - 1 - b), whichever comes first.
TEST_F(Effects, BlockSweepsFillEveryBlockFromBothEnds) {
    struct Case {
        bool rows;
        int32_t extent, p1, p2, d;
    } cases[] = {
        {false, 800, 100, 10, 800},  // 8 blocks, 5 passes, 40 steps of 20 ms
        {true, 90, 30, 10, 600},     // an odd strip count: the middle strip twice
        {true, 95, 30, 10, 800},     // a last block cut short
        {false, 60, 100, 10, 500},   // one block longer than the extent
        {false, 800, 50, 70, 800},   // p2 above p1 becomes 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.extent << " " << c.p1 << " " << c.p2);
        SetUp();
        Make(c.rows ? 2 : c.extent, c.rows ? c.extent : 2);
        Run(c.rows ? TRANS_BLOCKS_ROWS : TRANS_BLOCKS_COLUMNS, c.d, c.p1, c.p2);
        const int64_t p1 = c.p1, p2 = c.p2 > c.p1 ? 1 : c.p2, E = c.extent;
        const int64_t n = (p1 + p2 - 1) / p2, B = (E + p1 - 1) / p1, P = (n + 1) / 2, T = c.d / (B * P);
        EXPECT_EQ(Elapsed(), uint32_t(T * B * P));
        for (int64_t s = 0; s < B * P; ++s) {
            for (int64_t i = 0; i < E; ++i) {
                const int64_t b = i / p1, u = i % p1;
                const int64_t fwd = u / p2 < P ? (u / p2) * B + b : INT64_MAX;
                const int64_t back = (p1 - 1 - u) / p2 < P ? ((p1 - 1 - u) / p2) * B + (B - 1 - b) : INT64_MAX;
                const bool want = std::min(fwd, back) <= s;
                ASSERT_EQ(IsNew(uint32_t(s * T), c.rows ? 0 : int(i), c.rows ? int(i) : 0), want) << s << " " << i;
            }
        }
        ExpectAllNew();
    }
    // The first step of the example: columns 0-9 and 790-799.
    SetUp();
    Make(800, 2);
    Run(TRANS_BLOCKS_COLUMNS, 800, 100, 10);
    for (int x = 0; x < 800; ++x) EXPECT_EQ(IsNew(0, x, 0), x < 10 || x >= 790) << x;
}

// Periods far beyond the extent, or below 1, end in their time with the whole picture.
TEST_F(Effects, RegionTransitionsEndWhateverTheirParameters) {
    struct Case {
        int type;
        int32_t p1, p2;
    } cases[] = {
        {TRANS_BLINDS_ROWS, -100, -3}, {TRANS_BLOCKS_ROWS, -100, 0}, {TRANS_BLOCKS_COLUMNS, 1 << 29, 1},
        {TRANS_BLINDS_COLUMNS, 1 << 29, 1}, {TRANS_BLOCKS_ROWS, 1 << 29, 3}, {TRANS_BLOCKS_COLUMNS, 1100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.p1 << " " << c.p2);
        SetUp();
        Make(40, 30);
        Run(c.type, 700, c.p1, c.p2);
        EXPECT_LE(Elapsed(), 700u);
        ExpectAllNew();
        EXPECT_EQ(m_Screen.DrawLog().SlotRecords(2).back().dest, (Rect{0, 0, 40, 30}));
    }
}

TEST_F(Effects, CrossfadeBlendsHalfThePixelsPerFrame) {
    Make(40, 30);
    m_Screen.FillSlot(2, 0, 0, 0);
    m_Screen.FillSlot(5, 255, 255, 255);
    // The frame with alpha 127 comes at 1270 ms: 127 where it refreshed (x + y odd), 126 elsewhere.
    std::map<uint32_t, std::vector<uint32_t>> frames;
    m_Window.m_OnShow = [&] {
        auto& f = frames[Elapsed()];
        f.clear();
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) f.push_back(m_Window.Pixel(10 + x, 8 + y) & 0xFFFFFF);
    };
    m_Screen.Transition(5, 0, 0, 8, 8, 10, 8, 2550, 0, 0, 0, 0, TRANS_CROSSFADE);
    EXPECT_EQ(Elapsed(), 2550u);
    ASSERT_TRUE(frames.count(1270));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const uint32_t v = (x + y) % 2 ? 127 : 126;
            EXPECT_EQ(frames[1270][size_t(y * 8 + x)], v * 0x010101u) << x << "," << y;
        }
    }
    EXPECT_EQ(frames.count(1265), 0u) << "a frame only when the alpha changes";
    EXPECT_EQ(PixelOf(*m_Screen.GetSlot(2), 10, 8), 0xFFFFFFu);
    EXPECT_EQ(PixelOf(*m_Screen.GetSlot(2), 9, 8), 0u);
    EXPECT_EQ(PixelOf(*m_Screen.GetSlot(2), 18, 8), 0u);
    EXPECT_EQ(m_Screen.DrawLog().SlotRecords(2).back().dest, (Rect{10, 8, 18, 16}));
    // A click ends it on the next frame with the new picture.
    SetUp();
    Make(40, 30);
    m_Window.m_Advance = [this](uint32_t now) { return now - m_t0 >= 300; };
    Run(TRANS_CROSSFADE, 100000);
    EXPECT_LT(Elapsed(), 700u);
    ExpectAllNew();
    EXPECT_FALSE(m_Screen.InTransition());
}

// The windows lie in both pictures where they stand in the window, whatever the
// rectangle's place and the view offset: the work picture's corner is the
// destination's window point.
TEST_F(Effects, CrossfadeShowsTheMessageWindowsInPlace) {
    struct Case {
        Point view;
        Rect window;  // in window coordinates, 2 pixels into the faded rectangle
    };
    for (const Case& c : {Case{{0, 0}, {12, 10, 14, 12}}, Case{{4, 2}, {8, 8, 10, 10}}}) {
        SCOPED_TRACE(c.view.x);
        Make(40, 30);
        m_Screen.ShowSlot(2, c.view.x, c.view.y);
        auto windows = std::make_unique<PaintedMsgWindows>(c.window, 0x2040E0);
        const PaintedMsgWindows& painted = *windows;
        m_Screen.AttachMsgWindows(std::move(windows));
        std::map<uint32_t, std::pair<uint32_t, uint32_t>> frames;  // the window's corner pixel and its left neighbour
        m_Window.m_OnShow = [&] {
            frames[Elapsed()] = {m_Window.Pixel(c.window.left, c.window.top) & 0xFFFFFF,
                                 m_Window.Pixel(c.window.left - 1, c.window.top) & 0xFFFFFF};
        };
        m_Screen.Transition(5, 0, 0, 8, 8, 10, 8, 2550, 0, 0, 0, 0, TRANS_CROSSFADE);
        // At 1270 ms alpha 127 reaches the pixels whose x + y (from the rectangle's corner) is odd, 126 the others.
        ASSERT_TRUE(frames.count(1270));
        const auto mix = [](uint32_t o, uint32_t n, unsigned a) {
            uint32_t out = 0;
            for (int ch = 0; ch < 3; ++ch) {
                const unsigned ov = (o >> (8 * ch)) & 0xFF, nv = (n >> (8 * ch)) & 0xFF;
                out |= (ov - ov * a / 255 + nv * a / 255) << (8 * ch);
            }
            return out;
        };
        const uint32_t oldCorner = PixelOf(*m_A, 12, 10), newCorner = PixelOf(*m_B, 2, 2);
        EXPECT_EQ(frames[1270].first, mix(painted.Over(oldCorner), painted.Over(newCorner), 126));
        EXPECT_EQ(frames[1270].second, mix(PixelOf(*m_A, 11, 10), PixelOf(*m_B, 1, 2), 127)) << "outside the window";
        EXPECT_EQ(m_Window.Pixel(c.window.left, c.window.top) & 0xFFFFFF, painted.Over(newCorner));
        m_Window.m_OnShow = nullptr;
        m_Screen.AttachMsgWindows(nullptr);
    }
}

}  // namespace
