#pragma once
// The row of eight system buttons every message window carries (quit, title,
// configuration, backlog, skip, auto, load, save) and the small animated
// indicator that runs while the scenario waits for input or skips. It is an
// interface layer; whichever window opens it, it draws into message window
// 0's frame surface.
#include <cstdint>
#include <string>

#include "ui/layer/layer_records.h"
#include "ui/layer/sys_menu.h"

class CMsgHost;
class CSurface;

enum : int {
    BAR_QUIT = 0,
    BAR_TITLE = 1,
    BAR_CONFIG = 2,
    BAR_BACKLOG = 3,
    BAR_SKIP = 4,
    BAR_AUTO = 5,
    BAR_LOAD = 6,
    BAR_SAVE = 7,
    BAR_BUTTON_COUNT = 8,
};

// The looks of a button; the pressed look is also the on look of skip and auto.
enum : int { BAR_LOOK_NORMAL = 0, BAR_LOOK_HOVER = 1, BAR_LOOK_PRESSED = 2, BAR_LOOK_DISABLED = 3 };

// Layers while the bar is open.
enum : int { BAR_LAYER_FRAME = 0, BAR_LAYER_BUTTONS = 2, BAR_LAYER_INDICATOR = 3, BAR_LAYER_CLEAN = 4 };

constexpr int BAR_RECORDS = 41;
constexpr uint32_t BAR_INDICATOR_MS = 200;
constexpr uint32_t BAR_INDICATOR_SKIP_MS = 100;

class CSysButtonBar : public CSysMenu {
public:
    CSysButtonBar(CUiWindow& window, CMsgHost& host);

    bool Open() override;
    void OnOpening() override;
    void OnRunning() override;
    void OnClosed() override;
    bool Flush() override;
    int MapHit(int button) override;
    void OnLButtonDown(unsigned flags, Point point) override;
    void OnRButtonDown(unsigned, Point) override {}
    void OnKeyDown(int) override {}
    void OnButton(int id) override;
    void DrawButtonNormal(int button, bool sound) override { DrawButton(BAR_LOOK_NORMAL, button, sound); }
    void DrawButtonHover(int button, bool sound) override { DrawButton(BAR_LOOK_HOVER, button, sound); }
    void DrawButtonPressed(int button, bool sound) override { DrawButton(BAR_LOOK_PRESSED, button, sound); }

    void DrawButton(int look, int button, bool sound);
    void SetPosition(int32_t x, int32_t y);
    // The surfaces stay the window's; the bar only draws with them.
    void Setup(const char* frameName, CSurface* frame, int32_t width, int32_t height, CSurface* buttons,
               const char* maskName, CSurface* indicator);
    // A null name keeps the name set before.
    void SetIndicatorNames(const char* autoName, const char* skipName);

    bool IsSavePending() const { return m_bSavePending != 0; }

protected:
    CMsgHost& m_host;

    // Record i copies sprite cell i of the button sheet to its place.
    LayerBlitRec m_Recs[BAR_RECORDS] = {};

    Point m_ptBar;
    int32_t m_nBarWidth = 0;
    int32_t m_nBarHeight = 0;
    CSurface* m_pBarFrame = nullptr;
    CSurface* m_pBarButtons = nullptr;
    CSurface* m_pBarIndicator = nullptr;
    std::string m_szFrameName;
    std::string m_szMaskName;

    uint8_t m_bSkipOn = 0;
    uint8_t m_bAutoOn = 0;
    uint8_t m_bSaveEnabled = 0;
    uint8_t m_bLoadEnabled = 0;
    uint8_t m_bBacklogOn = 0;
    uint8_t m_bSkipHover = 0;
    uint8_t m_bSaveHover = 0;
    uint8_t m_bSavePending = 0;
    uint8_t m_bQuickSaveSeen = 0;

    int32_t m_nIndicatorFrame = 1;
    uint32_t m_dwIndicatorNext = 0;
    int32_t m_nEngineStateSeen = 0;
    uint8_t m_bIndicatorIdle = 0;

    std::string m_szSkipIndicator = "m_skip.kkp";
    std::string m_szAutoIndicator = "m_auto.kkp";

private:
    // The states as the bar shows them, computed the same way at opening and while running.
    bool SkipState() const;
    bool LoadState() const;
    bool ReadSkipButton() const;
    bool IsHovered(int button);
    // Drawing into window 0's frame through the layers.
    bool BindLayers();
    void DrawLook(int button, int look);
    void DrawHighlight(int button);
    void RestoreBackground(int button);
    void DrawIndicator(int cell);
    void DrawIdleButtons();
    void StepIndicator(bool skip, bool autoOn);
};
