// The configuration screen's controls: which are enabled, the pointer and
// keys on the sliders, Tab, OK, Cancel and every control's action.
#include "core/input_state.h"
#include "core/virtual_keys.h"
#include "ui/menus/config_menu.h"
#include "ui/ui_window.h"

#include <algorithm>

namespace {

// Ids 16 to 20 are the five sliders, so the index is id - 16: id 18 reads CELLS[2], cell 116.
// There is no range check here, so pass only an id that has passed IsSlider.
int SliderPointerCell(int id) {
    static const int CELLS[] = {108, 113, 116, 120, 124};
    return CELLS[id - 16];
}

}  // namespace

// Returns the button itself when it may be used and MENU_NO_BUTTON when it is disabled. In a group
// of choices the chosen one counts as disabled: with effectSpeed at 50, only the 100 and 0 buttons
// can be hit. The keyboard handlers ask this too, so pointer and keys agree.
int CConfigMenu::MapHit(int button) {
    if (button < 0 || button > ID_OPTION_B1 || button == 36) return MENU_NO_BUTTON;
    // Once OK is armed no other control may react until the release closes the menu.
    if (m_bOkArmed) return button == ID_OK ? button : MENU_NO_BUTTON;
    // A mute switch needs only a sound device, while its slider also needs the sound unmuted. The
    // switch stays usable when muted, or the sound could not be turned on again.
    const bool device = HasDevice();
    switch (button) {
    case ID_FULL_SCREEN: return !m_bCanSwitchMode || m_work.screenMode == 1 ? MENU_NO_BUTTON : button;
    case ID_WINDOW: return !m_bCanSwitchMode || m_work.screenMode == 0 ? MENU_NO_BUTTON : button;
    case ID_EFFECT_100: return m_work.effectSpeed == 100 ? MENU_NO_BUTTON : button;
    case ID_EFFECT_50: return m_work.effectSpeed == 50 ? MENU_NO_BUTTON : button;
    case ID_EFFECT_0: return m_work.effectSpeed == 0 ? MENU_NO_BUTTON : button;
    case ID_SKIP_ALL: return m_work.skipMode == 0 ? MENU_NO_BUTTON : button;
    case ID_SKIP_READ: return m_work.skipMode == 1 ? MENU_NO_BUTTON : button;
    case ID_MUSIC:
    case ID_SE:
    case ID_VOICE: return device ? button : MENU_NO_BUTTON;
    case ID_MUSIC_SLIDER: return device && !m_work.bgmMuted ? button : MENU_NO_BUTTON;
    case ID_SE_SLIDER: return device && !m_work.seMuted ? button : MENU_NO_BUTTON;
    case ID_VOICE_SLIDER: return device && !m_work.voiceMuted ? button : MENU_NO_BUTTON;
    case ID_OPTION_B0: return m_work.optionB == 0 ? MENU_NO_BUTTON : button;
    case ID_OPTION_B1: return m_work.optionB == 1 ? MENU_NO_BUTTON : button;
    default: break;
    }
    // The option B pair has already returned from the switch, so what arrives here from
    // ID_CHARACTER0 up is a character or an id past the switchable ones, and the latter are
    // disabled. All of these follow the voice mute, like the voice slider.
    if (button == ID_VOICE_TEST || button >= ID_CHARACTER0)
        return device && !m_work.voiceMuted && button < ID_CHARACTER0 + SWITCHABLE_CHARACTERS ? button
                                                                                            : MENU_NO_BUTTON;
    return button;
}

// Hands the working level to the sound at once, without waiting for OK. The auto and text sliders
// have nothing to apply and fall through to default.
void CConfigMenu::ApplyLevel(int id) {
    switch (id) {
    case ID_MUSIC_SLIDER: SetBgmVolume(m_work.bgmLevel); break;
    case ID_SE_SLIDER: SetSeVolume(m_work.seLevel); break;
    case ID_VOICE_SLIDER: SetVoiceVolume(m_work.voiceLevel); break;
    default: break;
    }
}

// Turns the pointer's place along the slider's cell into a value, rounded to the nearest step by
// adding half the width before dividing. With a cell 100 wide and a maximum of 255, x = 50 gives
// (50 * 255 + 50) / 100 = 128.
void CConfigMenu::SetSliderFromPointer(int id, Point point) {
    LayerBlitRec cell;
    GetCellRec(&cell, 2, SliderPointerCell(id));
    // An empty cell would make the division below divide by zero, so the value is left as it was.
    if (cell.width <= 0) return;
    // A drag beyond either end stays at 0 or at the maximum.
    const int x = std::clamp(point.x - cell.dx, 0, int(cell.width));
    SliderValue(id) = (x * SliderMaximum(id) + cell.width / 2) / cell.width;
    ApplyLevel(id);
}

void CConfigMenu::OnLButtonDown(unsigned flags, Point point) {
    if (AcceptsInput() && !m_bRButtonLatched && !m_bKeyDown) {
        const int b = HitTest(point);
        // A slider reacts on the press: it jumps to the pointer, and m_nDragSlider makes later
        // moves follow it.
        if (IsSlider(b)) {
            SetSliderFromPointer(b, point);
            DrawControl(2, b, false, 0);
            m_nDragSlider = b;
        }
    }
    CSysMenu::OnLButtonDown(flags, point);
}

bool CConfigMenu::OnMouseMove(unsigned flags, Point point) {
    if (m_nDragSlider != MENU_NO_BUTTON) {
        // The button's real state is polled because its release may never have reached this menu.
        // If it is up, or there is no input object, the drag ends and the move is handled as an
        // ordinary one.
        if (theInput && theInput->IsPressed(VK_LBUTTON)) {
            if (point == m_ptLast) return false;
            SetSliderFromPointer(m_nDragSlider, point);
            DrawControl(2, m_nDragSlider, false, 0);
            Flush();
            return true;
        }
        m_nDragSlider = MENU_NO_BUTTON;
    }
    return CSysMenu::OnMouseMove(flags, point);
}

void CConfigMenu::OnLButtonUp(unsigned flags, Point point) {
    // Cleared before anything else, so that the drag ends on the early return below as well.
    m_nDragSlider = MENU_NO_BUTTON;
    // OK acts on its release, wherever the pointer is by then.
    if (m_bOkArmed && AcceptsInput() && !m_bKeyDown) {
        m_nState = MENU_STATE_CLOSED;
        PlaySe("TITLE01", true, m_work.seLevel);
        ApplySettings();
        return;
    }
    CSysMenu::OnLButtonUp(flags, point);
}

void CConfigMenu::OnEnterKeyUp(int key) {
    // The keyboard's half of OK. Each release handler checks that the other device is not holding
    // something down, so a key let go in the middle of a mouse press does not close the menu.
    if (m_bOkArmed && !m_bLButtonLatched) {
        m_nState = MENU_STATE_CLOSED;
        PlaySe("TITLE01", true, m_work.seLevel);
        ApplySettings();
        return;
    }
    CSysMenu::OnEnterKeyUp(key);
}

void CConfigMenu::OnRButtonDown(unsigned flags, Point point) {
    // An armed OK can no longer be turned into a cancel, here or with Esc.
    if (!AcceptsInput() || m_bLButtonLatched || m_bKeyDown || m_bOkArmed) return;
    CSysMenu::OnRButtonDown(flags, point);
    DrawControl(2, ID_CANCEL, false, 0);
    OnButton(ID_CANCEL);
    m_nLastButton = ID_CANCEL;
    Flush();
}

void CConfigMenu::OnEscKeyDown(int key) {
    if (m_bOkArmed) return;
    // Esc stands for the Cancel button, and this must be set before the base handler runs.
    m_nKeyButton = ID_CANCEL;
    CSysMenu::OnEscKeyDown(key);
}

// With absolute set, delta is the new value itself, otherwise it is added to the old one. The
// result is held between 0 and the slider's maximum: 5 with a delta of -8 becomes 0. The reference
// writes straight into the settings being edited.
void CConfigMenu::ChangeSlider(int id, int delta, bool absolute) {
    int32_t& value = SliderValue(id);
    value = std::clamp(absolute ? delta : value + delta, 0, SliderMaximum(id));
    DrawControl(1, id, false, 0);
    ApplyLevel(id);
    Flush();
}

void CConfigMenu::OnLeftKeyDown(int key) {
    // The slider moves only if it is focused, enabled and no button is held by key. Ids up to
    // ID_TEXT_SLIDER go by 1, the volume sliders by 8. The base handler runs in either case.
    if (IsSlider(m_nFocus) && MapHit(m_nFocus) != MENU_NO_BUTTON && m_nKeyButton == MENU_NO_BUTTON)
        ChangeSlider(m_nFocus, m_nFocus <= ID_TEXT_SLIDER ? -1 : -8, false);
    CSysMenu::OnLeftKeyDown(key);
}

void CConfigMenu::OnRightKeyDown(int key) {
    if (IsSlider(m_nFocus) && MapHit(m_nFocus) != MENU_NO_BUTTON && m_nKeyButton == MENU_NO_BUTTON)
        ChangeSlider(m_nFocus, m_nFocus <= ID_TEXT_SLIDER ? 1 : 8, false);
    CSysMenu::OnRightKeyDown(key);
}

namespace {
// Page steps by slider: 8 for id 16, 32 for id 17 and 64 for the volumes, each larger than the
// arrow step of the same slider.
int PageStep(int id) { return id == 16 ? 8 : id == 17 ? 32 : 64; }
}  // namespace

// Home, End and the page keys act on the focused slider or, with none
// focused, on the highlighted one, which becomes the focused one.
void CConfigMenu::OnSliderKey(int key) {
    if (m_nFocus == MENU_NO_BUTTON && m_nHover != MENU_NO_BUTTON) {
        m_nFocus = m_nHover;
        m_nHover = MENU_NO_BUTTON;
    }
    const int id = m_nFocus;
    // The focus taken over above is kept even when the control turns out not to be a usable
    // slider.
    if (!IsSlider(id) || MapHit(id) == MENU_NO_BUTTON) return;
    switch (key) {
    case VK_PRIOR: ChangeSlider(id, -PageStep(id), false); break;
    case VK_NEXT: ChangeSlider(id, PageStep(id), false); break;
    case VK_HOME: ChangeSlider(id, 0, true); break;
    // End arrives here, as would any key other than the three above, so callers must pass the real
    // key code.
    default: ChangeSlider(id, SliderMaximum(id), true); break;
    }
}

void CConfigMenu::OnPageUpKeyDown(int key) { OnSliderKey(key); }
void CConfigMenu::OnPageDownKeyDown(int key) { OnSliderKey(key); }
void CConfigMenu::OnHomeKeyDown(int key) { OnSliderKey(key); }
void CConfigMenu::OnEndKeyDown(int key) { OnSliderKey(key); }

void CConfigMenu::OnTabKeyDown(int) { MoveTabFocus(IsKeyDownNow(VK_SHIFT)); }

// Takes the highlight off the old control, finds the next one from the tab tables and makes it the
// focus. A hovered control takes precedence over the focused one as the starting point, and with
// neither the initial focus is used.
void CConfigMenu::MoveTabFocus(bool backwards) {
    if (m_nFocus != MENU_NO_BUTTON) DrawControl(0, m_nFocus, false, 0);
    if (m_nHover != MENU_NO_BUTTON) DrawControl(0, m_nHover, false, 0);
    const int start = m_nHover != MENU_NO_BUTTON ? m_nHover : m_nFocus;
    // Guards the indexing of both tab tables and of m_Nav.
    auto inTable = [](int id) { return id >= 0 && id <= ID_CHARACTER_LAST; };
    int target = inTable(start) ? (backwards ? m_nShiftTab[start] : m_nTab[start]) : m_nInitialFocus;
    // A disabled target is passed over along its second down (or up) neighbour.
    for (int step = 0; step < MENU_BUTTON_COUNT && inTable(target) && MapHit(target) == MENU_NO_BUTTON; ++step) {
        const int next = backwards ? m_Nav[target].up2 : m_Nav[target].down2;
        // Stops the walk before it comes back to where it began. The step limit in the loop ends
        // it if the disabled controls form a ring without start in it.
        if (next == start) break;
        target = next;
    }
    DrawControl(1, target, target != start, 0);
    Flush();
    m_nFocus = target;
    m_nHover = MENU_NO_BUTTON;
}

// Changes the working settings in m_work and redraws what depends on them. Volumes and mutes take
// effect at once, and the working settings reach ApplySettings only when OK is released.
void CConfigMenu::OnButton(int button) {
    // The whole group is redrawn because choosing one button disables it and enables the one
    // chosen before.
    auto choose = [this](std::initializer_list<int> group) {
        RedrawGroup(group);
        PlaySe("TITLE01", true, m_work.seLevel);
    };
    switch (button) {
    case ID_HELP:
        PlaySe("TITLE01", true, m_work.seLevel);
        m_window.PostCommand(HELP_COMMAND);
        break;
    // Only arms OK. OnLButtonUp or OnEnterKeyUp does the closing.
    case ID_OK: m_bOkArmed = 1; break;
    case ID_CANCEL:
        // Volumes and mutes were already changed while the menu was open, so cancelling has to
        // undo them and not just close.
        RestoreSettings();
        m_nState = MENU_STATE_CLOSED;
        PlaySe("TITLE02", true, m_work.seLevel);
        break;
    case ID_FULL_SCREEN:
    case ID_WINDOW:
        m_work.screenMode = button == ID_FULL_SCREEN;
        choose({ID_FULL_SCREEN, ID_WINDOW});
        break;
    case ID_EFFECT_100:
    case ID_EFFECT_50:
    case ID_EFFECT_0:
        m_work.effectSpeed = button == ID_EFFECT_100 ? 100 : button == ID_EFFECT_50 ? 50 : 0;
        choose({ID_EFFECT_100, ID_EFFECT_50, ID_EFFECT_0});
        break;
    case ID_SKIP_ALL:
    case ID_SKIP_READ:
        m_work.skipMode = button == ID_SKIP_READ;
        choose({ID_SKIP_ALL, ID_SKIP_READ});
        break;
    case ID_OPTION_B0:
    case ID_OPTION_B1:
        m_work.optionB = button == ID_OPTION_B1;
        choose({ID_OPTION_B0, ID_OPTION_B1});
        break;
    case ID_OPTION_A:
    case ID_QUICK_CONFIRM: {
        uint8_t& on = button == ID_OPTION_A ? m_work.optionA : m_work.quickConfirm;
        on = !on;
        DrawControl(2, button, false, 0);
        PlaySe("TITLE01", true, m_work.seLevel);
        break;
    }
    case ID_MUSIC:
        m_work.bgmMuted = !m_work.bgmMuted;
        MuteBgm(m_work.bgmMuted != 0);
        PlaySe("TITLE01", true, m_work.seLevel);
        RedrawGroup({ID_MUSIC_SLIDER});
        break;
    case ID_SE:
        m_work.seMuted = !m_work.seMuted;
        // The click is heard both ways: before the sounds go off, after they come back.
        if (m_work.seMuted) {
            PlaySe("TITLE01", true, m_work.seLevel);
            MuteSe(true);
        } else {
            MuteSe(false);
            PlaySe("TITLE01", true, m_work.seLevel);
        }
        RedrawGroup({ID_SE_SLIDER});
        break;
    case ID_VOICE:
        m_work.voiceMuted = !m_work.voiceMuted;
        MuteVoice(m_work.voiceMuted != 0);
        PlaySe("TITLE01", true, m_work.seLevel);
        // The slider, the voice test and the character buttons all depend on voiceMuted, so more
        // than the slider is redrawn.
        RedrawVoiceControls();
        break;
    case ID_VOICE_TEST: PlayVoiceSample("VTEST", true, m_work.voiceLevel); break;
    case ID_AUTO_SLIDER:
    case ID_TEXT_SLIDER:
        PlaySe("TITLE01", true, m_work.seLevel);
        DrawControl(2, button, false, 0);
        break;
    case ID_MUSIC_SLIDER:
    case ID_SE_SLIDER:
    case ID_VOICE_SLIDER:
        // The level is set before the click plays, so that the sound effect slider is heard at its
        // new volume.
        ApplyLevel(button);
        DrawControl(2, button, false, 0);
        PlaySe("TITLE01", true, m_work.seLevel);
        break;
    default:
        if (button >= ID_CHARACTER0 && button <= ID_CHARACTER_LAST) {
            // Flips one bit and keeps the others: 0 becomes 2, and 3 becomes 1.
            m_work.voice[button - ID_CHARACTER0] ^= 2;
            DrawControl(2, button, false, 0);
            PlaySe("TITLE01", true, m_work.seLevel);
        }
        break;
    }
}
