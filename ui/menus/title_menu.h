#pragma once
// The title screen: an intro of three pictures, then five buttons. Start and
// the second start button end it with a result the scenario reads from a
// variable; load and configuration open their screens over it; quit asks the
// quit question; F4 loads the newest quick save.
#include <cstdint>

#include "ui/layer/sys_menu.h"

class CSysMenuManager;

class CTitleMenu : public CSysMenu {
public:
    static constexpr int32_t VARIANT_FULL_INTRO = 5;
    enum : int { BUTTON_START = 0, BUTTON_LOAD = 1, BUTTON_CONFIG = 2, BUTTON_SECOND_START = 3, BUTTON_QUIT = 4 };

    CTitleMenu(CUiWindow& window, CSysMenuManager& manager);

    // Opens the screen that writes its result into the scenario variable; false when it cannot be shown.
    bool OpenTitle(int variable);

    void OnOpening() override;
    void OnClosing() override;
    void OnClosed() override;
    void OnF4KeyUp(int key) override;
    void OnButton(int button) override;
    void DrawButtonNormal(int button, bool flush) override;
    void DrawButtonHover(int button, bool flush) override;
    void DrawButtonPressed(int button, bool flush) override;

    int32_t TitleResult() const { return m_nTitleResult; }

private:
    bool PlayIntro();
    bool ShowButtons();
    void DrawLook(int button, int look, bool flush);

    CSysMenuManager& m_manager;
    int32_t m_nResultVar = 0;
    int32_t m_nTitleResult = 0;
    // Only the screen's own result buttons write the result and leave the title
    // picture on the stage: a load or a quick load that ends the screen leaves
    // the loaded game's variable and picture alone.
    uint8_t m_bResultChosen = 0;
    ButtonImageRec m_buttons[5] = {};
};
