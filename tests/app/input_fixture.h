#pragma once
// A headless main window on a START scenario of the test's own, with the
// player's input delivered through the host as the main loop delivers it.
#include <functional>
#include <string>
#include <string_view>

#include "app/click_areas.h"
#include "graphics/screen.h"
#include "state/var_array.h"
#include "scenario/scenario_engine.h"
#include "tests/app/app_fixture.h"

// Public, so that tables of cases can hold what the player does as functions.
class InputFixture : public AppFixture {
public:
    using AppFixture::Deliver;
    // Creates the window (after the scenario is in place); the cursor then
    // stands at (x, y) before the first instruction runs.
    // `before` delivers what the player does before then.
    void Start(std::string_view source, Point cursor = {700, 550}, const std::function<void()>& before = {}) {
        AddScenario("START", source);
        ASSERT_TRUE(Create(new CMainWnd)) << m_program.Messages();
        Move(cursor);
        if (before) before();
        Run();
    }
    // Enough passes to run a short scenario up to its wait.
    void Run(int passes = 100) {
        for (int i = 0; i < passes && m_program.Pass(1); ++i) {
        }
    }
    CScenarioEngine& Engine() { return *theMainWnd->m_pEngine; }
    CClickAreas& Areas() { return theMainWnd->m_clickAreas; }
    int32_t Var(int n) { return Engine().Vars().Get(n); }

    void Move(Point pt) { Deliver(platform::EventType::MouseMove, 0, pt.x, pt.y); }
    void Key(int vk) {
        Deliver(platform::EventType::KeyDown, vk);
        Deliver(platform::EventType::KeyUp, vk);
    }
    void Click(Point pt, int button = 1) {
        Deliver(platform::EventType::ButtonDown, button, pt.x, pt.y);
        Deliver(platform::EventType::ButtonUp, button, pt.x, pt.y);
    }
    // The shown slot's pixel as 0xRRGGBB.
    uint32_t ShownPixel(int x, int y) {
        CScreen& stage = *theMainWnd->m_pScreen;
        const CSurface* s = stage.GetSlot(int32_t(stage.DisplayedSlot()));
        const uint8_t* p = s->Row(y) + size_t(x) * 4;
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
};
