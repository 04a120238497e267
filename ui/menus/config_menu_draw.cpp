// The configuration screen's looks: each control's cells, its description,
// and the sliders' fills.
#include "ui/menus/config_menu.h"

#include "ui/ui_window.h"

namespace {

// PARTS holds the live looks, TEXTS the descriptions. FRAME holds the disabled looks, with the
// control's id as cell number, and the background that wipes a description.
enum : int { LAYER_DISPLAY = 0, LAYER_FRAME = 1, LAYER_PARTS = 2, LAYER_TEXTS = 3, LAYER_COMPOSED = 5, LAYER_UNDER = 6 };

// Buttons and radios: the first of their normal, hover and selected cells.
int TripleCell(int id) {
    // A result of 0 means the control has no such cells, and DrawControl then treats it as a
    // switch. Ids 3 to 9 follow in threes: id 7 starts at 61 + 12 = 73.
    switch (id) {
    case 0: return 128;
    case 1: return 102;
    case 2: return 105;
    case 14: return 131;
    // Option B's radios have cells of their own: the numbers the sheet gave
    // them belong to the text-speed fill and the music and effect tracks.
    case 37: return 134;
    case 38: return 137;
    default: return id >= 3 && id <= 9 ? 61 + 3 * (id - 3) : 0;
    }
}

// Switches: the first cell of the off (or muted) row and of the on row.
struct SwitchCells {
    // Each is followed by its highlighted cell, one higher.
    int off, on;
};
// The on row does not always come second, as id 15 shows, so both are listed. Characters take four
// cells each: id 23 gives off 9 and on 11.
SwitchCells SwitchRow(int id) {
    switch (id) {
    case 10: return {82, 84};
    case 11: return {90, 92};
    case 12: return {94, 96};
    case 13: return {98, 100};
    case 15: return {88, 86};
    default: {
        const int c = id - 21;
        return {1 + 4 * c, 3 + 4 * c};
    }
    }
}

int DescriptionCell(int id) {
    switch (id) {
    case 0: return 34;
    case 1: return 35;
    case 2: return 36;
    case 10: return 8;
    case 15: return 9;
    case 16: return 10;
    case 17: return 11;
    case 11: return 12;
    case 18: return 13;
    case 12: return 14;
    case 19: return 15;
    case 13: return 16;
    case 20: return 17;
    case 14: return 18;
    case 37:
    case 38: return id;
    default: return id - 2;  // 3 to 9 and the characters
    }
}

// Four cells per slider: track, fill, and the same two highlighted. Id 17 has 112 to 115, and the
// last, id 20, ends at 127.
int SliderTrackCell(int id) { return 108 + 4 * (id - 16); }

}  // namespace

// Returns a reference into the working copy, so a caller can change the value through it. Ids that
// are not listed fall to the voice level, so check with IsSlider first.
int32_t& CConfigMenu::SliderValue(int id) {
    switch (id) {
    case ID_AUTO_SLIDER: return m_work.autoSlider;
    case ID_TEXT_SLIDER: return m_work.textSlider;
    case ID_MUSIC_SLIDER: return m_work.bgmLevel;
    case ID_SE_SLIDER: return m_work.seLevel;
    default: return m_work.voiceLevel;
    }
}

// The divisor for the fill in DrawSlider, so it must not be 0.
int CConfigMenu::SliderMaximum(int id) {
    return id == ID_AUTO_SLIDER ? 50 : id == ID_TEXT_SLIDER ? 128 : 255;
}

bool CConfigMenu::LooksDisabled(int id) const {
    // Characters from id 26 on have no working switch, whatever the sound state.
    if (id >= ID_CHARACTER0 + SWITCHABLE_CHARACTERS && id <= ID_CHARACTER_LAST) return true;
    // Without a device the sound switches, the voice test, the sound sliders and the characters
    // are out of use; the auto and text sliders (16 and 17) stay live.
    if (!HasDevice()) return (id >= ID_MUSIC && id <= ID_VOICE_TEST) || (id >= ID_MUSIC_SLIDER && id <= ID_CHARACTER_LAST);
    switch (id) {
    case ID_MUSIC_SLIDER: return m_work.bgmMuted != 0;
    case ID_SE_SLIDER: return m_work.seMuted != 0;
    default: return (id == ID_VOICE_SLIDER || id == ID_VOICE_TEST || id >= ID_CHARACTER0) && m_work.voiceMuted;
    }
}

// Draws the track, then a fill cut to the value. Any look but 0 and disabled takes the highlighted
// pair, two cells on.
bool CConfigMenu::DrawSlider(int layer, int id, int look) {
    LayerBlitRec track, fill;
    const bool disabled = look == LOOK_DISABLED;
    const int source = disabled ? LAYER_FRAME : LAYER_PARTS;
    const int cell = SliderTrackCell(id);
    GetCellRec(&track, source, disabled ? id : cell + (look ? 2 : 0));
    GetCellRec(&fill, source, disabled ? id : cell + 1 + (look ? 2 : 0));
    // Multiplied before dividing, since value / maximum alone would be 0 below the maximum. A text
    // slider at 64 of 128 with a 200 pixel fill shows 100.
    fill.width = SliderValue(id) * fill.width / SliderMaximum(id);
    fill.mode = BLIT_TRANSPARENT;
    if (!DrawBlitRec(layer, &track)) return false;
    if (fill.width > 0) DrawBlitRec(layer, &fill);
    return true;
}

// Hover and pressed show the control's text and remember whose it is. The normal look wipes it
// only if it is this control's own, so redrawing a neighbour leaves the text standing. The
// disabled look changes nothing.
void CConfigMenu::DrawDescription(int look, int id, int layer) {
    if (look == 1 || look == 2) {
        DrawCell(layer, BLIT_OPAQUE, LAYER_TEXTS, DescriptionCell(id));
        m_nShownDescription = id;
    } else if (look == 0 && m_nShownDescription == id) {
        LayerBlitRec area;
        GetCellRec(&area, LAYER_TEXTS, 1);
        CopyLayer(BLIT_OPAQUE, LAYER_FRAME, area.dx, area.dy, area.width, area.height, layer, area.dx, area.dy);
        m_nShownDescription = -1;
    }
}

// Draws one control from the working copy. The look asked for gives way to the disabled one, and a
// selected radio shows its selected cell under any live look. False means a cell could not be
// drawn.
bool CConfigMenu::DrawControl(int look, int id, bool sound, int layer) {
    // Nothing to draw counts as success, or DrawOpening would fail on a machine without sound.
    if (!HasDevice() && (id == ID_VOICE_TEST || (id >= ID_MUSIC_SLIDER && id <= ID_VOICE_SLIDER))) return true;
    // Changing the look here also keeps a disabled control from sounding or showing its
    // description further down.
    if (look != LOOK_DISABLED && LooksDisabled(id)) look = LOOK_DISABLED;
    bool drawn;
    if (IsSlider(id)) {
        drawn = DrawSlider(layer, id, look);
    } else if (look == LOOK_DISABLED) {
        drawn = DrawCell(layer, BLIT_OPAQUE, LAYER_FRAME, id);
    } else if (const int first = TripleCell(id)) {
        bool chosen = false;
        switch (id) {
        case ID_FULL_SCREEN: chosen = m_work.screenMode == 1; break;
        case ID_WINDOW: chosen = m_work.screenMode == 0; break;
        case ID_EFFECT_100: chosen = m_work.effectSpeed == 100; break;
        case ID_EFFECT_50: chosen = m_work.effectSpeed == 50; break;
        case ID_EFFECT_0: chosen = m_work.effectSpeed == 0; break;
        case ID_SKIP_ALL: chosen = m_work.skipMode == 0; break;
        case ID_SKIP_READ: chosen = m_work.skipMode == 1; break;
        case ID_OPTION_B0: chosen = m_work.optionB == 0; break;
        case ID_OPTION_B1: chosen = m_work.optionB == 1; break;
        case ID_OK: chosen = m_bOkArmed != 0; break;
        default: break;
        }
        // Full screen when selected uses 61 + 2 = 63; the window radio hovered but not selected
        // uses 64 + 1 = 65.
        drawn = DrawCell(layer, BLIT_OPAQUE, LAYER_PARTS, first + (chosen ? 2 : look));
    } else {
        bool on = false;
        switch (id) {
        case ID_OPTION_A: on = m_work.optionA != 0; break;
        case ID_MUSIC: on = !m_work.bgmMuted; break;
        case ID_SE: on = !m_work.seMuted; break;
        case ID_VOICE: on = !m_work.voiceMuted; break;
        case ID_QUICK_CONFIRM: on = m_work.quickConfirm != 0; break;
        // Only this bit of the character's byte decides the switch.
        default: on = (m_work.voice[id - ID_CHARACTER0] & 2) != 0; break;
        }
        const SwitchCells row = SwitchRow(id);
        // Hover and pressed share a cell: music switched on uses 92, or 93 under either look.
        drawn = DrawCell(layer, BLIT_OPAQUE, LAYER_PARTS, (on ? row.on : row.off) + (look ? 1 : 0));
    }
    if (!drawn) return false;
    if (look == 1 && sound) PlayMenuSound(1, "TITLE03", true, m_work.seLevel);
    // Off-screen drawing leaves descriptions out, so the opening picture has none.
    if (layer == LAYER_DISPLAY) DrawDescription(look, id, layer);
    return true;
}

// Saves the screen, then builds the whole menu in COMPOSED. The check for the text layer and the
// hit map catches a loading chain in Open that stopped early. After a failure the remaining
// controls are skipped.
bool CConfigMenu::DrawOpening() {
    if (!CopyLayer(BLIT_OPAQUE, LAYER_DISPLAY, 0, 0, HIT_MAP_WIDTH, HIT_MAP_HEIGHT, LAYER_UNDER, 0, 0) ||
        !CopyLayer(BLIT_OPAQUE, LAYER_DISPLAY, 0, 0, HIT_MAP_WIDTH, HIT_MAP_HEIGHT, LAYER_COMPOSED, 0, 0) ||
        !DrawCell(LAYER_COMPOSED, BLIT_TRANSPARENT, LAYER_FRAME, 1) || !GetLayer(LAYER_TEXTS) || !m_pHitMap)
        return false;
    auto draw = [this](int id) { return DrawControl(0, id, false, LAYER_COMPOSED); };
    bool ok = draw(ID_HELP);
    // A screen mode that cannot be switched shows only the current one.
    for (int id : {ID_FULL_SCREEN, ID_WINDOW})
        if (m_bCanSwitchMode || (id == ID_FULL_SCREEN) == (m_work.screenMode == 1)) ok = ok && draw(id);
    ok = ok && draw(ID_SKIP_ALL) && draw(ID_SKIP_READ) && draw(ID_OPTION_A) && draw(ID_QUICK_CONFIRM) &&
         draw(ID_AUTO_SLIDER);
    // With any other speed, such as 70, the three radios are left out.
    if (m_work.effectSpeed == 100 || m_work.effectSpeed == 50 || m_work.effectSpeed == 0)
        ok = ok && draw(ID_EFFECT_100) && draw(ID_EFFECT_50) && draw(ID_EFFECT_0);
    ok = ok && draw(ID_TEXT_SLIDER) && draw(ID_SE) && draw(ID_SE_SLIDER) && draw(ID_MUSIC) && draw(ID_MUSIC_SLIDER) &&
         draw(ID_VOICE) && draw(ID_VOICE_SLIDER) && draw(ID_VOICE_TEST);
    for (int c = 0; c < SWITCHABLE_CHARACTERS; ++c) ok = ok && draw(ID_CHARACTER0 + c);
    return ok && draw(ID_OK) && draw(ID_CANCEL);
}

// The normal look still shows the selected radio or the switch's state, so this brings a group in
// line after a change. Flushing is left to the caller.
void CConfigMenu::RedrawGroup(std::initializer_list<int> ids) {
    for (int id : ids) DrawControl(0, id, false, LAYER_DISPLAY);
}

// The voice mute decides whether these look disabled, so they have to be redrawn together when it
// changes.
void CConfigMenu::RedrawVoiceControls() {
    RedrawGroup({ID_VOICE_SLIDER, ID_VOICE_TEST});
    for (int c = 0; c < SWITCHABLE_CHARACTERS; ++c) DrawControl(0, ID_CHARACTER0 + c, false, LAYER_DISPLAY);
}

void CConfigMenu::DrawButtonNormal(int button, bool flush) {
    DrawControl(0, button, false, LAYER_DISPLAY);
    if (flush) Flush();
}

// The flag also turns on the hover sound, so a silent hover is an unflushed one and the caller
// must flush.
void CConfigMenu::DrawButtonHover(int button, bool flush) {
    DrawControl(1, button, flush, LAYER_DISPLAY);
    if (flush) Flush();
}

void CConfigMenu::DrawButtonPressed(int button, bool flush) {
    DrawControl(2, button, false, LAYER_DISPLAY);
    if (flush) Flush();
}
