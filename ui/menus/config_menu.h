#pragma once
// The configuration screen: screen mode, effect speed, skip mode, the two
// scenario options, the quick-confirm switch, auto and text speed, the music,
// sound-effect and voice levels and switches, a voice test and a voice switch
// per character. Levels and switches act at once; the rest waits for OK, and
// Cancel puts back what was in force when the screen opened.
#include <cstdint>
#include <initializer_list>

#include "ui/layer/sys_menu.h"

struct ConfigSettings {
    uint8_t screenMode = 0;  // 1 full screen, 0 window
    int32_t textSlider = 0;  // 0..128: 128 minus the text speed
    uint8_t seMuted = 0;
    int32_t seLevel = 0;
    uint8_t bgmMuted = 0;
    int32_t bgmLevel = 0;
    uint8_t voiceMuted = 0;
    int32_t voiceLevel = 0;
    int32_t skipMode = 0;    // 0 the skip button skips everything, 1 read text only
    uint8_t optionA = 0;
    uint8_t optionB = 0;
    uint8_t quickConfirm = 0;  // quick save and load without a question
    int32_t autoSlider = 0;  // 0..50: 51 minus the auto-advance setting
    int32_t effectSpeed = 0;
    uint8_t voice[255] = {};
};

class CConfigMenu : public CSysMenu {
public:
    enum : int {
        ID_HELP = 0, ID_OK = 1, ID_CANCEL = 2, ID_FULL_SCREEN = 3, ID_WINDOW = 4, ID_EFFECT_100 = 5,
        ID_EFFECT_50 = 6, ID_EFFECT_0 = 7, ID_SKIP_ALL = 8, ID_SKIP_READ = 9, ID_OPTION_A = 10, ID_MUSIC = 11,
        ID_SE = 12, ID_VOICE = 13, ID_VOICE_TEST = 14, ID_QUICK_CONFIRM = 15, ID_AUTO_SLIDER = 16,
        ID_TEXT_SLIDER = 17, ID_MUSIC_SLIDER = 18, ID_SE_SLIDER = 19, ID_VOICE_SLIDER = 20, ID_CHARACTER0 = 21,
        ID_CHARACTER_LAST = 35, ID_OPTION_B0 = 37, ID_OPTION_B1 = 38,
    };
    static constexpr int SWITCHABLE_CHARACTERS = 5;
    static constexpr int HELP_COMMAND = 32776;

    explicit CConfigMenu(CUiWindow& window);

    void Reset() override;
    bool Open() override;
    bool OnGameLoaded() override;
    void OnOpening() override;
    void OnClosed() override;
    int MapHit(int button) override;
    void OnLButtonDown(unsigned flags, Point point) override;
    void OnLButtonUp(unsigned flags, Point point) override;
    void OnRButtonDown(unsigned flags, Point point) override;
    bool OnMouseMove(unsigned flags, Point point) override;
    void OnEscKeyDown(int key) override;
    void OnLeftKeyDown(int key) override;
    void OnRightKeyDown(int key) override;
    void OnEnterKeyUp(int key) override;
    void OnPageUpKeyDown(int key) override;
    void OnPageDownKeyDown(int key) override;
    void OnTabKeyDown(int key) override;
    void OnHomeKeyDown(int key) override;
    void OnEndKeyDown(int key) override;
    void OnButton(int button) override;
    void DrawButtonNormal(int button, bool flush) override;
    void DrawButtonHover(int button, bool flush) override;
    void DrawButtonPressed(int button, bool flush) override;

    // The settings the controls change, and those in force when the screen opened.
    const ConfigSettings& Working() const { return m_work; }
    const ConfigSettings& AtOpen() const { return m_open; }
    bool IsOkArmed() const { return m_bOkArmed != 0; }
    int32_t DragSlider() const { return m_nDragSlider; }
    int32_t ShownDescription() const { return m_nShownDescription; }

private:
    static constexpr int LOOK_DISABLED = 3;

    bool CanSwitchScreenMode() const;
    bool HasDevice() const { return m_bSeAvailable != 0; }
    // Whether the control shows its disabled look now.
    bool LooksDisabled(int id) const;
    bool DrawControl(int look, int id, bool sound, int layer);
    bool DrawSlider(int layer, int id, int look);
    bool DrawOpening();
    void DrawDescription(int look, int id, int layer);
    void RedrawGroup(std::initializer_list<int> ids);
    void RedrawVoiceControls();

    static bool IsSlider(int id) { return id >= ID_AUTO_SLIDER && id <= ID_VOICE_SLIDER; }
    int32_t& SliderValue(int id);
    static int SliderMaximum(int id);
    void SetSliderFromPointer(int id, Point point);
    void ChangeSlider(int id, int delta, bool absolute);
    void ApplyLevel(int id);
    void OnSliderKey(int key);
    void MoveTabFocus(bool backwards);

    // The text-speed setting, and message window 0's speed when it follows it.
    void SetTextSpeed(int slider);
    void ApplySettings();
    void RestoreSettings();

    ConfigSettings m_work;
    ConfigSettings m_open;
    uint8_t m_bOkArmed = 0;
    int32_t m_nDragSlider = MENU_NO_BUTTON;
    int32_t m_nShownDescription = -1;
    uint8_t m_bCanSwitchMode = 0;
    uint8_t m_bSeAvailable = 0;
    uint8_t m_bBgmAvailable = 0;
    uint8_t m_bVoiceAvailable = 0;
    // The Tab and Shift+Tab targets of each control.
    uint8_t m_nTab[36] = {};
    uint8_t m_nShiftTab[36] = {};
};
