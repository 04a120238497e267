/*
 * Extends CNUVWnd with a button sheet and a fixed table of items, each holding an active mark, a
 * row and a position.
 */
#include "ui/popup/select_wnd.h"

#include "graphics/image_file_loader.h"
#include "graphics/surface.h"
#include "ui/ui_window.h"

CSelectWnd::CSelectWnd(CUiWindow& window) : CNUVWnd(window) {}

CSelectWnd::~CSelectWnd() = default;

bool CSelectWnd::SetButtonSheet(const std::string& name, uint8_t cellSize) {
    // Cleared first, so a failed load leaves no sheet and a cell size of 0.
    m_pButtonSheet.reset();
    m_nCellSize = 0;
    CImageFileSet* images = m_Window.ImageSet();
    if (!images) return false;
    m_pButtonSheet =
        LoadImageFile(*images, name, false, [this](const std::string& text) { m_Window.ShowNotice(text); });
    if (!m_pButtonSheet) return false;
    m_nCellSize = cellSize;
    return true;
}

void CSelectWnd::AddItem(int item, uint8_t row, int32_t x, int32_t y) {
    // Numbers outside the table are ignored; reusing a valid one overwrites its row and position.
    if (item < 0 || item >= SELECT_ITEM_COUNT) return;
    SelectItem& it = m_Items[size_t(item)];
    it.bActive = 1;
    it.nRow = row;
    it.x = x;
    it.y = y;
}
