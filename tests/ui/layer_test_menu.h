#pragma once
// A small menu for tests of the layers under the menu manager: a panel that
// fades in, three buttons in a row composed from a sheet of looks over the
// panel, and a marker that slides into place while the menu opens. A button
// answers and closes the menu.
#include "ui/layer/sys_menu.h"

#include <vector>

// Its pictures, made by the image writers into a game's image set.
struct TestMenuArt {
    static constexpr char MASK[] = "TMASK.KKD";
    static constexpr char SHEET[] = "TBUTTONS.KKP";
    static constexpr char PANEL[] = "TPANEL.PNG";
    static const std::vector<Rect> BUTTONS;
    static constexpr Rect PANEL_RECT{100, 200, 700, 500};
    static constexpr Rect MARKER_START{0, 150, 20, 170};
    static constexpr Rect MARKER_END{380, 150, 400, 170};
    static constexpr uint32_t FADE_MS = 200, MOVE_MS = 200;
};

class CTestMenu : public CSysMenu {
public:
    explicit CTestMenu(CUiWindow& window);

    // The button that answered the last opening; 255 for none yet.
    int Answer() const { return m_nAnswer; }

    bool Open() override;
    void OnOpening() override;
    void OnClosed() override;
    void OnButton(int button) override;
    void DrawButtonNormal(int button, bool flush) override { DrawLook(button, 0, flush); }
    void DrawButtonHover(int button, bool flush) override { DrawLook(button, 1, flush); }
    void DrawButtonPressed(int button, bool flush) override { DrawLook(button, 2, flush); }

private:
    void DrawLook(int button, int look, bool flush);

    ButtonImageRec m_Buttons[3] = {};
    int m_nStep = 0;
    int m_nAnswer = MENU_NO_BUTTON;
};
