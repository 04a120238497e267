// The popup commands set up the main window's choice popup; only its images can fail.
#include <gtest/gtest.h>

#include "app/main_wnd.h"
#include "graphics/surface.h"
#include "tests/scenario/engine_harness.h"
#include "tools/images/png_writer.h"
#include "ui/popup/select_wnd.h"

namespace {

// Each instance is a fresh program that has run one scenario body to its end, so a case never sees
// a popup touched by an earlier case. engine points at the engine that belongs to h's main window
// and must not be used after h is gone.
struct PopupRun {
    EngineHarness h;
    CScenarioEngine* engine = nullptr;

    explicit PopupRun(const std::string& body) {
        // The pictures and the source must be in the game folder before Start makes the window.
        // The appended end command is what lets Run come to rest.
        h.Game().AddFolderPart("KKD", {{"SKIN.PNG", WritePng(SolidPng(30, 30, 9, 9, 9, 255))},
                                       {"SHEET.PNG", WritePng(SolidPng(64, 48, 1, 1, 1, 255))}});
        h.AddSource("START.isf", body + "\nend\n");
        engine = &h.Start();
        h.Run();
    }
    const CSelectWnd& Popup() const { return *theMainWnd->m_pSelectWnd; }
};

TEST(PopupCommands, WindowsBelowFiveAreTheMessageWindows) {
    const struct {
        const char* line;
        bool error;
    } cases[] = {
        {"popup_create 4, 1, \"SKIN.PNG\"", true},
        {"popup_buttons 4, 16, \"SHEET.PNG\"", true},
        {"popup_layout 4, 10, 20, 100, 50, 7", false},
        {"popup_add_item 4, 0, 1, 2, 3", false},
    };
    // For window 4 only the two image commands stop with an error. In all four cases the choice
    // popup must be left untouched.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        PopupRun run(c.line);
        EXPECT_EQ(run.engine->HasError(), c.error) << run.h.Messages();
        EXPECT_EQ(run.Popup().Kind(), CNUVWnd::PICTURE_NONE);
        EXPECT_EQ(run.Popup().Position(), (Point{0, 0}));
        EXPECT_FALSE(run.Popup().Item(0).bActive);
    }
}

TEST(PopupCommands, AnImageThatCannotBeReadStopsTheGameWithItsMessage) {
    for (const char* line : {"popup_create 5, 0, \"NONE.PNG\"", "popup_buttons 5, 16, \"NONE.PNG\""}) {
        SCOPED_TRACE(line);
        PopupRun run(line);
        EXPECT_TRUE(run.engine->HasError());
        EXPECT_TRUE(run.h.Shown("NONE.PNG")) << run.h.Messages();
        EXPECT_EQ(run.Popup().ButtonSheet(), nullptr);
        EXPECT_EQ(run.Popup().CellSize(), 0);
    }
}

TEST(PopupCommands, ASkinnedPopupIsPlacedSizedAndGivenItsItems) {
    PopupRun run(R"(
        popup_layout 5, 10, 20, 100, 50, 7
        popup_create 5, 1, "SKIN.PNG"
        popup_buttons 6, 24, "SHEET.PNG"
        popup_add_item 5, 3, 2, 40, 50
        popup_add_item 5, 32, 1, 1, 1
        popup_layout 5, 300, 300, 0, 0, 0
    )");
    ASSERT_FALSE(run.engine->HasError()) << run.h.Messages();
    const CSelectWnd& p = run.Popup();
    EXPECT_EQ(p.Kind(), CNUVWnd::PICTURE_SKIN);
    // The layout asks for 100 by 50, yet the popup made with the 30 by 30 skin measures 96 by 40,
    // so the requested size is not taken as it stands.
    EXPECT_EQ(p.Width(), 96);
    EXPECT_EQ(p.Height(), 40);
    // The last popup_layout asks for 300, 300 and must not displace the first one's 10, 20.
    EXPECT_EQ(p.HomePos(), (Point{10, 20}));
    EXPECT_EQ(p.Position(), (Point{10, 20})) << "without free placement it stays at home";
    ASSERT_NE(p.ButtonSheet(), nullptr);
    // popup_buttons named window 6 and popup_create window 5; both reach this one popup.
    EXPECT_EQ(p.CellSize(), 24);
    EXPECT_TRUE(p.Item(3).bActive);
    EXPECT_EQ(p.Item(3).nRow, 2);
    EXPECT_EQ(p.Item(3).x, 40);
    EXPECT_EQ(p.Item(3).y, 50);
}

}  // namespace
