// The bar's drawing: sprite cells of the button and indicator sheets at their
// own places in the frame, over a clean copy of the frame image.
#include "graphics/image_file_loader.h"
#include "graphics/surface.h"
#include "resources/image_file_set.h"
#include "ui/message/button_bar.h"
#include "ui/ui_window.h"

namespace {

bool CellOf(const CSurface* sheet, int cell, SurfaceCell& out) {
    if (!sheet || cell < 0 || uint32_t(cell) >= sheet->CellCount()) return false;
    out = sheet->Cell(uint32_t(cell));
    return true;
}

}  // namespace

bool CSysButtonBar::BindLayers() {
    if (!m_pBarFrame || !m_pBarIndicator) return false;
    if (m_pBarButtons && !m_szMaskName.empty() && !SetHitMask(m_szMaskName.c_str())) return false;
    CImageFileSet* set = m_window.ImageSet();
    if (!set) return false;
    m_pClean = LoadImageFile(*set, m_szFrameName, false, [this](const std::string& t) { m_window.ShowNotice(t); });
    return m_pClean != nullptr;
}

void CSysButtonBar::DrawLook(int button, int look) {
    SurfaceCell c;
    if (!m_pBarFrame || !CellOf(m_pBarButtons, 1 + 4 * button + look, c)) return;
    Point at{c.destX, c.destY};
    Rect from{c.srcX, c.srcY, c.srcX + c.width, c.srcY + c.height};
    m_pBarFrame->Copy(at, *m_pBarButtons, from);
    AddDirtyRect(c.destX, c.destY, c.destX + c.width, c.destY + c.height);
}

void CSysButtonBar::DrawHighlight(int button) {
    SurfaceCell c;
    if (!m_pBarFrame || !CellOf(m_pBarButtons, 33 + button, c)) return;
    m_pBarFrame->DrawTransparent({c.destX, c.destY}, *m_pBarButtons, {c.srcX, c.srcY, c.srcX + c.width, c.srcY + c.height});
    AddDirtyRect(c.destX, c.destY, c.destX + c.width, c.destY + c.height);
}

void CSysButtonBar::RestoreBackground(int button) {
    SurfaceCell c;
    if (!m_pBarFrame || !m_pClean || !CellOf(m_pBarButtons, 33 + button, c)) return;
    Point at{c.destX, c.destY};
    Rect from{c.destX, c.destY, c.destX + c.width, c.destY + c.height};
    m_pBarFrame->Copy(at, *m_pClean, from);
    AddDirtyRect(c.destX, c.destY, c.destX + c.width, c.destY + c.height);
}

void CSysButtonBar::DrawIndicator(int cell) {
    SurfaceCell c;
    if (!m_pBarFrame || !CellOf(m_pBarIndicator, cell, c)) return;
    Point at{c.destX, c.destY};
    Rect from{c.srcX, c.srcY, c.srcX + c.width, c.srcY + c.height};
    m_pBarFrame->Copy(at, *m_pBarIndicator, from);
    AddDirtyRect(c.destX, c.destY, c.destX + c.width, c.destY + c.height);
}
