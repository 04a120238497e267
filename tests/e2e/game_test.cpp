// The program's own objects on the headless host, started and run as main()
// does, over a copy of the demo game or a small game made for the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "graphics/screen.h"
#include "graphics/surface.h"
#include "resources/file_set.h"
#include "resources/file_stream.h"
#include "resources/save_file.h"
#include "state/var_array.h"
#include "sound/sound_device.h"
#include "sound/sound_system.h"
#include "tests/e2e/play_test.h"

namespace {

namespace fs = std::filesystem;

class GameTest : public PlayTest {
protected:
    void SetUp() override { m_host.SetRecordSound(true); }
    void CopyDemo() { InstallDemoFrom(TM_DEMO_DIR); }
    void MakeGame(std::string_view start) { MakeTestGame("Game Test", start); }
    // Starts the program and runs its main loop; beforePass sees every pass
    // and may close the window. The program ends after the loop.
    bool Play(const std::function<void()>& beforePass) {
        theApp.m_strGameDir = m_game.Dir();
        const bool started = theApp.InitInstance();
        if (started) RunMainLoop(m_host, beforePass);
        return started;
    }
    void End() { theApp.ExitInstance(); }
    void StartFromTheTitle() { ::StartFromTheTitle(m_host, m_bTitleClicked); }
    bool m_bTitleClicked = false;
    // Closes the window once `ms` virtual milliseconds have passed, without the
    // quit question, as the time limit of a headless run does.
    std::function<void()> CloseAfter(uint32_t ms, const std::function<void()>& atClose = {}) {
        return [this, ms, atClose, posted = false]() mutable {
            if (posted || m_host.Elapsed() < ms) return;
            posted = true;
            if (atClose) atClose();
            CloseAtOnce(m_host);
        };
    }

};

TEST_F(GameTest, TheDemoStartsAndGoesOnToItsPrologue) {
    CopyDemo();
    std::string early, later;
    int32_t laterState = 0;
    auto pass = [&, look = CloseAfter(8000, [&] {
                     later = theMainWnd->m_pEngine->ScenarioName();
                     laterState = theMainWnd->m_pEngine->GetState();
                 })]() mutable {
        if (early.empty() && m_host.Elapsed() >= 500 && theMainWnd->m_pEngine)
            early = theMainWnd->m_pEngine->ScenarioName();
        StartFromTheTitle();
        look();
    };
    ASSERT_TRUE(Play(pass)) << testing::PrintToString(m_host.MessageLog());
    End();
    EXPECT_EQ(early, "START.isf") << "the title dissolves in for 1 s, then waits 1.5 s and shows the title screen";
    EXPECT_TRUE(m_bTitleClicked) << "the title screen came up";
    EXPECT_EQ(later, "PROLOGUE.isf");
    EXPECT_EQ(laterState, 0x2b) << "the first message waits in its window for the player's click";
    EXPECT_TRUE(m_host.MessageLog().empty()) << testing::PrintToString(m_host.MessageLog());
    EXPECT_TRUE(fs::exists(m_game.Path("QUELB.SAV"))) << "the save file is made at start";
}

TEST_F(GameTest, AScenarioComputesItsVariablesOneInstructionAPass) {
    MakeGame(R"(
        set_var_count 10
        set_var 1, 0
        set_var 2, 0
    loop:
        inc_var 2
        calc_var 1, + $1, + $2
        if_compare $2 < 10, goto loop
        end
    )");
    int passes = 0;
    int32_t sumAfter8 = -1;
    ASSERT_TRUE(Play([&] {
        // Before the ninth pass: three set-up instructions, one whole round and a second round's inc_var and calc_var.
        if (++passes == 9) sumAfter8 = theMainWnd->m_pEngine->Vars().Get(1);
    }));
    // The end command closes the window; the engine keeps its variables until the program ends.
    int want = 0;
    for (int i = 1; i <= 10; ++i) want += i;
    EXPECT_EQ(theMainWnd->m_pEngine->Vars().Get(1), want);
    EXPECT_EQ(theMainWnd->m_pEngine->Vars().Get(2), 10);
    EXPECT_EQ(sumAfter8, 1 + 2);
    End();
    // The end asks the quit question; a game without its picture says so once and closes.
    ASSERT_EQ(m_host.MessageLog().size(), 1u) << testing::PrintToString(m_host.MessageLog());
    EXPECT_NE(m_host.MessageLog()[0].find("end_k.kkp の読み込みに失敗しました。"), std::string::npos);
}

TEST_F(GameTest, ASoundEffectOfTheDemoReachesTheOutput) {
    CopyDemo();
    bool played = false;
    auto pass = [&, close = CloseAfter(1500)]() mutable {
        if (!played && m_host.Elapsed() >= 200) {
            played = true;
            CFileStream* file = theMainWnd->m_pSeSet->OpenFile("SE01.wav");
            ASSERT_NE(file, nullptr);
            ASSERT_TRUE(theMainWnd->m_pSound->LoadSound(file, file->Size(), 0));
            theMainWnd->m_pSeSet->Release();
            theMainWnd->m_pSound->GetDevice()->Play(0, false, false);
        }
        close();
    };
    ASSERT_TRUE(Play(pass));
    End();
    const auto& sound = m_host.RecordedSound();
    ASSERT_FALSE(sound.empty());
    // The output started with the window; 200 ms of it (stereo at its rate) are silence before the effect.
    const auto loudest = [](auto from, auto to) {
        int peak = 0;
        for (auto it = from; it != to; ++it) peak = std::max(peak, std::abs(int(*it)));
        return peak;
    };
    const size_t quiet = size_t(m_host.Audio().Mixer().OutputRate()) * 2 * 150 / 1000;
    ASSERT_GT(sound.size(), quiet);
    EXPECT_EQ(loudest(sound.begin(), sound.begin() + ptrdiff_t(quiet)), 0);
    EXPECT_GT(loudest(sound.begin() + ptrdiff_t(quiet), sound.end()), 1000);
}

// The shown slot's 800x600 picture through the view offset, as the window should show it.
std::vector<uint32_t> ShownPicture(CScreen& screen) {
    std::vector<uint32_t> out;
    CSurface* s = screen.GetSlot(int32_t(screen.DisplayedSlot()));
    if (!s) return out;
    const Point view = screen.ViewOffset();
    if (view.x < 0 || view.y < 0 || s->Width() < view.x + 800 || s->Height() < view.y + 600) return out;
    for (int y = 0; y < 600; ++y) {
        const uint8_t* row = s->Row(view.y + y) + size_t(view.x) * 4;
        for (int x = 0; x < 800; ++x)
            out.push_back(uint32_t(row[x * 4]) | uint32_t(row[x * 4 + 1]) << 8 | uint32_t(row[x * 4 + 2]) << 16);
    }
    return out;
}

TEST_F(GameTest, TheFrameShowsTheDemosPictures) {
    CopyDemo();
    struct Seen {
        std::vector<uint32_t> frame, picture;
        uint32_t slot = 0;
    };
    Seen title, prologue;
    const auto look = [this](Seen& seen) {
        CScreen& screen = *theMainWnd->m_pScreen;
        ASSERT_TRUE(screen.IsDisplayOn());
        seen.slot = screen.DisplayedSlot();
        seen.picture = ShownPicture(screen);
        seen.frame.assign(m_host.Frame().begin(), m_host.Frame().end());
        for (uint32_t& p : seen.frame) p &= 0xFFFFFF;
    };
    // The prologue is looked at half a second into it, as the title picture was.
    uint32_t prologueAt = 0;
    auto pass = [&, close = CloseAfter(20000)]() mutable {
        if (title.frame.empty() && m_host.Elapsed() >= 1000) look(title);
        StartFromTheTitle();
        if (!prologueAt && theMainWnd->m_pEngine && theMainWnd->m_pEngine->ScenarioName() == "PROLOGUE.isf")
            prologueAt = m_host.Elapsed();
        if (prologueAt && prologue.frame.empty() && m_host.Elapsed() >= prologueAt + 500) {
            look(prologue);
            CloseAtOnce(m_host);
        }
        close();
    };
    ASSERT_TRUE(Play(pass));
    End();
    for (const Seen* seen : {&title, &prologue}) {
        SCOPED_TRACE(seen == &title ? "title" : "prologue");
        ASSERT_EQ(seen->picture.size(), size_t(800 * 600));
        EXPECT_TRUE(std::any_of(seen->frame.begin(), seen->frame.end(), [](uint32_t p) { return p != 0; })) << "black";
        EXPECT_TRUE(seen->frame == seen->picture) << "the window shows slot " << seen->slot << " as it stands";
    }
    EXPECT_TRUE(title.frame != prologue.frame) << "the prologue shows another picture";
    // The title line, drawn by the stage text command at (240, 380) in 40-pixel bold: 16 characters of 20.
    const Rect line{240 - 2, 380, 240 + 16 * 20 + 8, 380 + 40};
    int inside = 0, outside = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            if (title.frame[size_t(y) * 800 + size_t(x)] != 0x3C285A) continue;
            const bool in = x >= line.left && x < line.right && y >= line.top && y < line.bottom;
            (in ? inside : outside) += 1;
        }
    EXPECT_GT(inside, 16 * 40) << "the title line is on the title picture";
    EXPECT_EQ(outside, 0);
    EXPECT_TRUE(m_host.MessageLog().empty()) << testing::PrintToString(m_host.MessageLog());
}

}  // namespace
