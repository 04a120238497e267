/*
 * Runs a three-button menu from its opening to its answer. The first opening pass builds the whole
 * picture and starts the marker's slide, and the pass after the slide sets the menu running. A
 * button then stores its number and closes the menu.
 */
#include "layer_test_menu.h"

// The index is the button's number. All three boxes lie inside PANEL_RECT, so their looks are
// composed over the panel.
const std::vector<Rect> TestMenuArt::BUTTONS = {{100, 400, 200, 440}, {350, 400, 450, 440}, {600, 400, 700, 440}};

namespace {
enum { LAYER_SCREEN = 0, LAYER_SHEET = 1, LAYER_PANEL = 2, LAYER_LOOKS = 3, LAYER_MARKER = 4 };
}

CTestMenu::CTestMenu(CUiWindow& window) : CSysMenu(window) {
    SetResourceName(0, TestMenuArt::MASK);
    SetResourceName(1, TestMenuArt::SHEET);
    SetResourceName(2, TestMenuArt::PANEL);
}

bool CTestMenu::Open() {
    // Without this reset a second opening would skip building the picture. The old answer stays
    // readable until here.
    m_nStep = 0;
    m_nAnswer = MENU_NO_BUTTON;
    return CSysMenu::Open();
}

void CTestMenu::OnOpening() {
    if (m_nStep == 0) {
        // The first pass builds the picture and starts the marker's slide; the
        // passes of the slide do not come here, the one after it does.
        BindStageSurface(LAYER_SCREEN, LAYER_BACKGROUND);
        LoadLayerImage(LAYER_SHEET, ResourceName(1).c_str());
        LoadLayerImage(LAYER_PANEL, ResourceName(2).c_str());
        CreateLayer(LAYER_LOOKS, 800, 200);
        CreateLayer(LAYER_MARKER, 20, 20);
        FillLayer(LAYER_MARKER, 255, 255, 255, 255);
        SetHitMask(ResourceName(0).c_str());
        // Left is (b + 2) % 3 and right (b + 1) % 3, so button 0 has 2 on its left without a
        // negative remainder.
        for (int b = 0; b < 3; ++b) SetNavEntry(b, b, b, (b + 2) % 3, (b + 1) % 3, b, b, b, b);
        const Rect& panel = TestMenuArt::PANEL_RECT;
        // The panel has to be on screen before the looks are composed, since a half transparent
        // look takes in the colour beneath it.
        FadeInLayer(LAYER_PANEL, 0, 0, panel.Width(), panel.Height(), panel.left, panel.top, TestMenuArt::FADE_MS,
                    false);
        for (int b = 0; b < 3; ++b) {
            // The sheet holds three looks a button, so button 1 uses images 3, 4 and 5.
            SetButtonImages(&m_Buttons[b], LAYER_SCREEN, LAYER_SHEET, b * 3, b * 3 + 1, b * 3 + 2, -1);
            ComposeButtonImages(LAYER_LOOKS, &m_Buttons[b]);
            DrawLook(b, 0, false);
        }
        Flush();
        const Rect& from = TestMenuArt::MARKER_START;
        StartMove(LAYER_MARKER, 0, 0, from.Width(), from.Height(), from.left, from.top, TestMenuArt::MARKER_END.left,
                  TestMenuArt::MARKER_END.top, TestMenuArt::MOVE_MS, 0);
        m_nStep = 1;
        return;
    }
    m_bClosed = 0;
    CSysMenu::OnOpening();
    m_nState = MENU_STATE_RUNNING;
}

void CTestMenu::OnButton(int button) {
    m_nAnswer = button;
    m_nState = MENU_STATE_CLOSED;
}

void CTestMenu::OnClosed() {
    m_bClosed = 1;
    CSysMenu::OnClosed();
}

void CTestMenu::DrawLook(int button, int look, bool flush) {
    // Also turns away MENU_NO_BUTTON, which is no index into m_Buttons.
    if (button < 0 || button >= 3) return;
    DrawBlitRec(LAYER_SCREEN, &m_Buttons[button].result[look]);
    if (flush) Flush();
}
