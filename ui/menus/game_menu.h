#pragma once
// The small in-game menu a right click opens: save, load, configuration and
// backlog slide in from the right beside close; choosing a screen takes the
// menu off the picture and opens that screen in its place, and close slides
// the buttons out again.
#include <cstdint>

#include "ui/layer/sys_menu.h"

class CSysMenuManager;

class CGameMenu : public CSysMenu {
public:
    enum : int { BUTTON_SAVE = 0, BUTTON_LOAD = 1, BUTTON_CONFIG = 2, BUTTON_BACKLOG = 3, BUTTON_CLOSE = 4 };
    enum : uint8_t { SLIDE_NONE = 0, SLIDE_IN = 1, SLIDE_OUT = 2 };

    CGameMenu(CUiWindow& window, CSysMenuManager& manager);

    bool Open() override;
    void OnOpening() override;
    void OnClosing() override;
    void OnClosed() override;
    int MapHit(int button) override;
    void OnLButtonDown(unsigned flags, Point point) override;
    void OnRButtonDown(unsigned flags, Point point) override;
    bool OnMouseMove(unsigned flags, Point point) override;
    void OnEscKeyDown(int key) override;
    void OnButton(int button) override;
    void DrawButtonNormal(int button, bool flush) override;
    void DrawButtonHover(int button, bool flush) override;
    void DrawButtonPressed(int button, bool flush) override;

    uint8_t SlidePhase() const { return m_nSlidePhase; }

private:
    bool IsDisabled(int button) const;
    bool HasBacklog() const;
    void Slide(bool in);
    void DrawLook(int button, int look, bool flush);

    CSysMenuManager& m_manager;
    LayerBlitRec m_game = {};
    ButtonImageRec m_buttons[5] = {};
    uint8_t m_nSlidePhase = SLIDE_NONE;
};
