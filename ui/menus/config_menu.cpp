// The configuration screen's opening, closing and settings.
#include "ui/menus/config_menu.h"

#include "core/game_app.h"
#include "core/system_messages.h"
#include "resources/save_file.h"
#include "graphics/msg_window_set_base.h"
#include "graphics/screen.h"
#include "sound/sound_system.h"
#include "ui/ui_window.h"

#include <algorithm>
#include <cstring>

namespace {

// COMPOSED holds the finished opening picture until it is faded in, UNDER the screen from before
// the menu, which OnClosed fades back to.
enum : int { LAYER_DISPLAY = 0, LAYER_FRAME = 1, LAYER_PARTS = 2, LAYER_TEXTS = 3, LAYER_COMPOSED = 5, LAYER_UNDER = 6 };
constexpr int MENU_CURSOR = 3;
constexpr uint32_t FADE_MS = 400;
constexpr int VAR_OPTION_A = 43, VAR_OPTION_B = 19, VAR_EFFECT_SPEED = 22;
constexpr int COMMAND_END_READ_SKIP = 32811, COMMAND_SKIP = 32802;
constexpr uint8_t READ_SKIP_REQUEST = 2;

// The entries are control ids: two sets of four arrow targets, passed on together to SetNavEntry,
// then the targets of Tab and Shift+Tab.
struct NavRow {
    uint8_t up, down, left, right, up2, down2, left2, right2, tab, shiftTab;
};

// Rows 0 to 20; the characters' rows follow their grid. A row without a
// second set repeats the first.
constexpr NavRow NAV[21] = {
    {17, 11, 2, 1, 17, 11, 2, 1, 11, 17},  {31, 3, 0, 2, 31, 3, 0, 2, 2, 21},    {34, 3, 1, 0, 34, 3, 1, 0, 3, 1},
    {1, 5, 4, 4, 4, 4, 4, 4, 5, 2},        {1, 7, 3, 3, 3, 3, 3, 3, 5, 2},        {3, 8, 7, 6, 6, 6, 7, 6, 8, 3},
    {3, 8, 5, 7, 5, 7, 5, 7, 8, 3},        {4, 9, 6, 5, 6, 6, 6, 5, 8, 3},        {5, 10, 9, 9, 9, 9, 9, 9, 15, 5},
    {7, 10, 8, 8, 8, 8, 8, 8, 15, 5},      {8, 15, 10, 10, 8, 15, 10, 10, 15, 5}, {0, 18, 18, 18, 0, 18, 11, 11, 12, 0},
    {18, 19, 19, 19, 18, 19, 12, 12, 13, 11}, {19, 20, 20, 14, 19, 20, 13, 13, 21, 12},
    {19, 20, 13, 20, 19, 20, 13, 20, 21, 12}, {10, 16, 15, 15, 10, 16, 15, 15, 16, 8},
    {15, 17, 16, 16, 15, 17, 16, 16, 17, 15}, {16, 0, 17, 17, 16, 0, 17, 17, 0, 16},
    {11, 12, 18, 18, 11, 12, 11, 11, 12, 0},  {12, 13, 19, 19, 12, 13, 12, 12, 13, 11},
    {13, 21, 20, 20, 13, 21, 13, 13, 21, 12},
};

// The characters, ids 21 to 35, form three rows of five. Up from the first row leads to the voice
// slider (20); down from the last leads to OK (1) from 31 to 33 and to Cancel (2) from 34 and 35.
// Left and right run through all fifteen and wrap round. Id 28 gives up 23, down 33, left 27,
// right 29.
NavRow CharacterRow(int k) {
    const int up = k <= 25 ? 20 : k - 5;
    const int down = k >= 34 ? 2 : k >= 31 ? 1 : k + 5;
    const int left = k == 21 ? 35 : k - 1;
    const int right = k == 35 ? 21 : k + 1;
    return NavRow{uint8_t(up), uint8_t(down), uint8_t(left), uint8_t(right), uint8_t(up), uint8_t(down),
                  uint8_t(left), uint8_t(right), 1, 13};
}

}  // namespace

CConfigMenu::CConfigMenu(CUiWindow& window) : CSysMenu(window) {}

// The setting runs against the slider, and the window gets half of it: slider 28 stores 100 and
// sets 50. The slider must lie within 0 to 128 for the result to fit its byte. The setting is
// stored even when the window does not follow it.
void CConfigMenu::SetTextSpeed(int slider) {
    theApp.m_nTextSpeed = uint8_t(128 - slider);
    CScreen* stage = m_window.Stage();
    CMsgWindowSetBase* windows = stage ? stage->MsgWindows() : nullptr;
    if (windows && m_window.IsTextSpeedOn()) windows->SetTextSpeed(0, theApp.m_nTextSpeed / 2);
}

void CConfigMenu::Reset() {
    m_work = ConfigSettings{};
    m_open = ConfigSettings{};
    m_bOkArmed = 0;
    m_nDragSlider = MENU_NO_BUTTON;
    m_nShownDescription = -1;
    CSysMenu::Reset();
}

// Bit 2 of the caps counts only while in a window, bit 1 in either mode. Caps of 2 alone allow
// leaving the window but give false in full screen.
bool CConfigMenu::CanSwitchScreenMode() const {
    const bool largerDesktop = (theApp.m_nDisplayCaps & 2) != 0, hasMode = (theApp.m_nDisplayCaps & 1) != 0;
    return (!theApp.m_bFullScreen && largerDesktop) || hasMode;
}

// Fills the working copy from the application and the save file's header, then keeps a second copy
// for comparing and restoring. It returns true even when a picture is missing; DrawOpening detects
// that and OnOpening resets the menu.
bool CConfigMenu::Open() {
    CSysMenu::Open();
    CSoundSystem* sound = m_window.SoundSystem();
    m_bSeAvailable = m_bBgmAvailable = m_bVoiceAvailable = sound && sound->GetDevice() ? 1 : 0;
    m_bCanSwitchMode = CanSwitchScreenMode() ? 1 : 0;

    const SaveFileHeader& h = theSaveFile.Header();
    ConfigSettings& w = m_work;
    w.screenMode = theApp.m_bFullScreen ? 1 : 0;
    // Settings from outside the screen may lie beyond a slider's range: each
    // is held within it, so no fill is drawn wider than its track or negative.
    w.textSlider = std::clamp(128 - int(theApp.m_nTextSpeed), 0, 128);
    // Any value but 1 counts as muted, here and for music and voice.
    w.seMuted = theApp.m_bSoundOn != 1;
    w.seLevel = theApp.m_nSeVolume;
    w.bgmMuted = theApp.m_bMusicOn != 1;
    w.bgmLevel = theApp.m_nBgmVolume;
    w.voiceMuted = theApp.m_bVoiceOn != 1;
    w.voiceLevel = theApp.m_nVoiceVolume;
    w.skipMode = h.skipMode;
    w.optionA = h.optionA != 0;
    w.optionB = h.optionB != 0;
    w.quickConfirm = h.quickNoConfirm != 0;
    // A setting of 1 gives 50 and one of 51 gives 0, while a setting of 0 would give 51 and is
    // held at 50. ApplySettings writes it back only if the slider moved, so such a value survives
    // an OK.
    w.autoSlider = std::clamp(51 - int(h.autoAdvance), 0, 50);
    w.effectSpeed = h.effectSpeed;
    std::memcpy(w.voice, h.voice, sizeof w.voice);
    // Must follow the last assignment to the working copy, or an untouched setting would look
    // changed.
    m_open = m_work;

    // A missing picture stops the loading here; the opening then finds it missing.
    if (BindStageSurface(LAYER_DISPLAY, LAYER_BACKGROUND) && LoadLayerImage(LAYER_FRAME, "op_h.kkp") &&
        LoadLayerImage(LAYER_PARTS, "op_p.kkp") && LoadLayerImage(LAYER_TEXTS, "set_txt.kkp") &&
        CreateLayer(LAYER_COMPOSED, HIT_MAP_WIDTH, HIT_MAP_HEIGHT) &&
        CreateLayer(LAYER_UNDER, HIT_MAP_WIDTH, HIT_MAP_HEIGHT))
        SetHitMask("op_s.KKD");
    // Ids 0 to 35 fill the 36 tab entries exactly. The option B radios, 37 and 38, lie outside
    // them and get no row.
    for (int id = 0; id <= ID_CHARACTER_LAST; ++id) {
        const NavRow r = id < ID_CHARACTER0 ? NAV[id] : CharacterRow(id);
        SetNavEntry(id, r.up, r.down, r.left, r.right, r.up2, r.down2, r.left2, r.right2);
        m_nTab[id] = r.tab;
        m_nShiftTab[id] = r.shiftTab;
    }
    SetInitialFocus(ID_HELP);
    m_nDragSlider = MENU_NO_BUTTON;
    m_bOkArmed = 0;
    return true;
}

void CConfigMenu::OnOpening() {
    // Drawn off screen, so a failure here leaves the display untouched.
    if (!DrawOpening()) {
        Reset();
        return;
    }
    m_nShownDescription = -1;
    FadeInLayer(LAYER_COMPOSED, 0, 0, HIT_MAP_WIDTH, HIT_MAP_HEIGHT, 0, 0, FADE_MS, false);
    SetNormalCursor(MENU_CURSOR);
    SetRightClickMenu(false);
    CSysMenu::OnOpening();
    m_bClosed = 0;
    m_nState = MENU_STATE_RUNNING;
}

void CConfigMenu::OnClosed() {
    FadeInLayer(LAYER_UNDER, 0, 0, HIT_MAP_WIDTH, HIT_MAP_HEIGHT, 0, 0, FADE_MS, false);
    SetRightClickMenu(m_bSavedRightClick != 0);
    SetNormalCursor(m_nSavedCursor);
    m_bClosed = 1;
    CSysMenu::OnClosed();
}

// These two options live in the save file's header, not in the loaded game, so the variables are
// set from it again.
bool CConfigMenu::OnGameLoaded() {
    const SaveFileHeader& h = theSaveFile.Header();
    m_window.SetVariable(VAR_OPTION_A, h.optionA != 0);
    m_window.SetVariable(VAR_OPTION_B, h.optionB != 0);
    return true;
}

// Takes over the working copy on OK. Most settings are written only if they differ from those at
// opening; the music switch and the three levels are set regardless.
void CConfigMenu::ApplySettings() {
    const ConfigSettings& w = m_work;
    const ConfigSettings& o = m_open;
    // Compared with the mode in force, not the one at opening, so a switch already made is not
    // repeated.
    if (w.screenMode != (theApp.m_bFullScreen ? 1 : 0)) m_window.SwitchScreenMode(w.screenMode != 0);
    if (w.textSlider != o.textSlider) SetTextSpeed(w.textSlider);
    if (w.seMuted != o.seMuted) {
        MuteSe(w.seMuted != 0);
        theApp.m_bSoundOn = !w.seMuted;
    }
    SetSeVolume(w.seLevel);
    theApp.m_nSeVolume = uint8_t(w.seLevel);
    MuteBgm(w.bgmMuted != 0);
    theApp.m_bMusicOn = !w.bgmMuted;
    SetBgmVolume(w.bgmLevel);
    theApp.m_nBgmVolume = uint8_t(w.bgmLevel);
    if (w.voiceMuted != o.voiceMuted) {
        MuteVoice(w.voiceMuted != 0);
        theApp.m_bVoiceOn = !w.voiceMuted;
    }
    SetVoiceVolume(w.voiceLevel);
    theApp.m_nVoiceVolume = uint8_t(w.voiceLevel);

    SaveFileHeader& h = theSaveFile.Header();
    if (w.optionA != o.optionA) {
        h.optionA = w.optionA;
        m_window.SetVariable(VAR_OPTION_A, w.optionA);
    }
    if (w.optionB != o.optionB) {
        h.optionB = w.optionB;
        m_window.SetVariable(VAR_OPTION_B, w.optionB);
    }
    if (w.quickConfirm != o.quickConfirm) h.quickNoConfirm = w.quickConfirm;
    if (w.skipMode != o.skipMode) {
        h.skipMode = uint8_t(w.skipMode);
        // A skip of the kind just left is ended the way its own key would end it.
        if (o.skipMode == 1 && (m_window.ReadSkipFlags() & READ_SKIP_REQUEST)) m_window.PostCommand(COMMAND_END_READ_SKIP);
        if (o.skipMode == 0 && m_window.IsSkipping()) m_window.PostCommand(COMMAND_SKIP);
    }
    if (w.autoSlider != o.autoSlider) h.autoAdvance = uint8_t(51 - w.autoSlider);
    if (w.effectSpeed != o.effectSpeed) {
        h.effectSpeed = uint8_t(w.effectSpeed);
        m_window.SetVariable(VAR_EFFECT_SPEED, w.effectSpeed);
    }
    // Only the five switchable characters are written; the header's later bytes stay as they are.
    std::memcpy(h.voice, w.voice, SWITCHABLE_CHARACTERS);
    // The settings are on disk when the player has said OK, not only at the next save or exit.
    if (theSaveFile.IsOpen() && !theSaveFile.WriteDirectory()) m_window.ShowNotice(MSG_SAVE_WRITE_FAILED);
}

// Undoes what may already have taken effect: screen mode, text speed, levels and mutes. The other
// settings are left alone, since in this file only ApplySettings writes them to the header.
void CConfigMenu::RestoreSettings() {
    ConfigSettings& w = m_work;
    const ConfigSettings& o = m_open;
    if (o.screenMode != (theApp.m_bFullScreen ? 1 : 0)) m_window.SwitchScreenMode(o.screenMode != 0);
    if (w.textSlider != o.textSlider) SetTextSpeed(o.textSlider);
    if (w.seMuted != o.seMuted) MuteSe(o.seMuted != 0);
    theApp.m_bSoundOn = !o.seMuted;
    MuteBgm(o.bgmMuted != 0);
    theApp.m_bMusicOn = !o.bgmMuted;
    if (w.voiceMuted != o.voiceMuted) MuteVoice(o.voiceMuted != 0);
    theApp.m_bVoiceOn = !o.voiceMuted;
    SetSeVolume(o.seLevel);
    theApp.m_nSeVolume = uint8_t(o.seLevel);
    SetBgmVolume(o.bgmLevel);
    theApp.m_nBgmVolume = uint8_t(o.bgmLevel);
    SetVoiceVolume(o.voiceLevel);
    theApp.m_nVoiceVolume = uint8_t(o.voiceLevel);
    // The working copy is brought back in step, so a second call finds no difference in the text
    // speed or mutes.
    w.screenMode = o.screenMode;
    w.textSlider = o.textSlider;
    w.seMuted = o.seMuted;
    w.bgmMuted = o.bgmMuted;
    w.voiceMuted = o.voiceMuted;
    w.seLevel = o.seLevel;
    w.bgmLevel = o.bgmLevel;
    w.voiceLevel = o.voiceLevel;
}
