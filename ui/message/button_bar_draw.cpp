// The bar's drawing through its layers: window 0's frame (where it draws),
// the button and indicator sheets, and a clean copy of the frame image.
#include "ui/message/button_bar.h"

bool CSysButtonBar::BindLayers() {
    if (!BindStageSurface(BAR_LAYER_FRAME, LAYER_WINDOW_FRAME)) return false;
    if (m_pBarButtons && !m_szMaskName.empty()) {
        if (!SetLayer(BAR_LAYER_BUTTONS, m_pBarButtons) || !SetHitMask(m_szMaskName.c_str())) return false;
    }
    if (!SetLayer(BAR_LAYER_INDICATOR, m_pBarIndicator)) return false;
    if (!LoadLayerImage(BAR_LAYER_CLEAN, m_szFrameName.c_str())) return false;
    for (int i = 0; i < BAR_RECORDS; ++i) GetCellRec(&m_Recs[i], BAR_LAYER_BUTTONS, i);
    return true;
}

void CSysButtonBar::DrawLook(int button, int look) {
    DrawBlitRec(BAR_LAYER_FRAME, &m_Recs[1 + 4 * button + look]);
}

void CSysButtonBar::DrawHighlight(int button) {
    LayerBlitRec rec = m_Recs[33 + button];
    rec.mode = BLIT_TRANSPARENT;
    DrawBlitRec(BAR_LAYER_FRAME, &rec);
}

void CSysButtonBar::RestoreBackground(int button) {
    const LayerBlitRec& r = m_Recs[33 + button];
    CopyLayer(BLIT_OPAQUE, BAR_LAYER_CLEAN, r.dx, r.dy, r.width, r.height, BAR_LAYER_FRAME, r.dx, r.dy);
}

void CSysButtonBar::DrawIndicator(int cell) { DrawCell(BAR_LAYER_FRAME, BLIT_OPAQUE, BAR_LAYER_INDICATOR, cell); }
