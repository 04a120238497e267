#include "core/game_app.h"

#include <gtest/gtest.h>

#include "platform/headless_host.h"

namespace {

platform::DisplayInfo Display(int w, int h, int bpp, int hz, std::vector<platform::DisplayMode> modes) {
    platform::DisplayInfo info;
    info.desktop = {w, h, bpp, hz};
    info.modes = std::move(modes);
    return info;
}

// A headless host with the given display, the program's host while it lives.
struct DisplayHost {
    explicit DisplayHost(const platform::DisplayInfo& info) {
        host.SetDisplayInfo(info);
        platform::SetHost(&host);
    }
    ~DisplayHost() { platform::SetHost(nullptr); }
    DisplayHost(const DisplayHost&) = delete;
    DisplayHost& operator=(const DisplayHost&) = delete;
    platform::HeadlessHost host;
};

TEST(Display, RulesChooseTheScreenMode) {
    const platform::DisplayMode m800{800, 600, 32, 60}, m800_16{800, 600, 16, 60};
    const struct {
        const char* why;
        platform::DisplayInfo info;
        uint8_t fullBefore;
        bool window;  // --window (F8 or W held)
        bool ok;
        uint8_t wantFull, wantCaps;
    } cases[] = {
        {"8 bits per pixel is refused", Display(1024, 768, 8, 60, {m800}), 0, false, false, 0, 0},
        {"exactly 800x600 forces full screen even with F8", Display(800, 600, 32, 60, {m800}), 0, true, true, 1, 1},
        {"a smaller desktop forces full screen", Display(640, 480, 16, 60, {}), 0, false, true, 1, 0},
        {"no 800x600 mode at the depth: full screen is still the desktop", Display(1024, 768, 32, 60, {m800_16}), 1, false,
         true, 1, 2},
        {"a desktop listing only its own mode keeps full screen", Display(1280, 1024, 24, 60, {{1280, 1024, 24, 60}}), 1,
         false, true, 1, 2},
        {"... and window mode", Display(1280, 1024, 24, 60, {{1280, 1024, 24, 60}}), 0, false, true, 0, 2},
        {"both: the player's choice stands", Display(1024, 768, 32, 60, {m800}), 1, false, true, 1, 3},
        {"both with F8: window", Display(1024, 768, 32, 60, {m800}), 1, true, true, 0, 3},
        {"16 bits is enough", Display(1024, 768, 16, 60, {m800_16}), 0, false, true, 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        DisplayHost display(c.info);
        CGameApp app;
        app.m_bFullScreen = c.fullBefore;
        app.m_bForceWindow = c.window;
        EXPECT_EQ(app.CheckDisplay(), c.ok);
        if (c.ok) {
            EXPECT_EQ(app.m_bFullScreen, c.wantFull);
            EXPECT_EQ(app.m_nDisplayCaps, c.wantCaps);
        } else {
            ASSERT_EQ(display.host.MessageLog().size(), 1u);
            EXPECT_NE(display.host.MessageLog()[0].find("[警告] 現在の環境では色数が少ないため"), std::string::npos);
        }
    }
}

TEST(Display, FindDisplayModeMatchesTheRefreshRateOnlyFromALargeEnoughDesktop) {
    const struct {
        const char* why;
        platform::DisplayInfo info;
        bool want;
        int wantRate;
    } cases[] = {
        {"640x480 desktop: any rate", Display(640, 480, 32, 75, {{1024, 768, 32, 60}, {800, 600, 32, 60}}), true, 60},
        {"1024x768 at 75 Hz: only 75", Display(1024, 768, 32, 75, {{800, 600, 32, 60}, {800, 600, 32, 75}}), true, 75},
        {"1024x768 at 75 Hz, none at 75", Display(1024, 768, 32, 75, {{800, 600, 32, 60}}), false, 0},
        {"wrong depth", Display(1024, 768, 32, 60, {{800, 600, 16, 60}}), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        DisplayHost display(c.info);
        CGameApp app;
        EXPECT_EQ(app.FindDisplayMode(32), c.want);
        if (c.want) {
            EXPECT_EQ(app.m_devMode.nWidth, 800);
            EXPECT_EQ(app.m_devMode.nRefreshRate, c.wantRate);
        }
    }
}

}  // namespace
