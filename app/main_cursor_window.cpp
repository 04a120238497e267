#include "app/main_cursor_window.h"

#include <cstring>
#include <memory>

#include "core/input_state.h"
#include "app/cursor_manager.h"
#include "app/main_wnd.h"
#include "graphics/screen.h"
#include "platform/host.h"

void CMainCursorWindow::LoadCustomCursor(int id, const std::string& name) {
    if (m_wnd.m_pCursorMgr) m_wnd.m_pCursorMgr->LoadCustom(id, name);
}

int CMainCursorWindow::ShownCursorId() const {
    // Undoes the manager's slot numbering: slot 15 is id 1. With nothing shown the slot is -1,
    // which gives -15, the same answer as having no manager.
    return m_wnd.m_pCursorMgr ? m_wnd.m_pCursorMgr->GetShownSlot() - 14 : -15;
}

void CMainCursorWindow::ClipCursor(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // Four zeros mean no clipping: the kept rectangle is dropped as well, so it cannot be applied
    // again later.
    if (left == 0 && top == 0 && right == 0 && bottom == 0) {
        m_wnd.m_pClipRect.reset();
        m_wnd.ReleaseClip();
        return;
    }
    // Kept, so that activation and display-mode changes apply it again.
    m_wnd.m_pClipRect = std::make_unique<Rect>(Rect{left, top, right, bottom});
    m_wnd.ApplyClip();
}

void CMainCursorWindow::SetCursorPos(int32_t x, int32_t y) {
    if (platform::Host* host = platform::GetHost()) host->WarpCursor(x, y);
}

void CMainCursorWindow::DefineClickArea(int index, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                        uint8_t kind, uint16_t number, uint8_t red, uint8_t green, uint8_t blue) {
    ClickAreaRec& area = m_wnd.m_clickAreas.Area(index);
    area.rect = {left, top, right, bottom};
    area.condKind = kind;
    area.condIndex = number;
    // Stored blue first, the reverse of the parameters: red 255, green 128, blue 0 becomes 0, 128,
    // 255.
    area.colour[0] = blue;
    area.colour[1] = green;
    area.colour[2] = red;
}

void CMainCursorWindow::BeginClickAreaWait(int resultVar, int inputVar, int count, bool cancel, bool) {
    Point cursor{-1, -1};
    const bool inside = GetCursorClientPos(cursor.x, cursor.y);
    m_wnd.m_clickAreas.BeginWait(resultVar, inputVar, count, cancel, cursor, inside);
}

void CMainCursorWindow::PollClickAreas(int resultVar, int inputVar, int count, bool cancel, bool onRelease) {
    // Returns before the cancel key is looked at, so a press stays pending while a menu is open.
    if (m_wnd.IsAnyMenuOpen()) return;
    Point cursor{-1, -1};
    const bool inside = GetCursorClientPos(cursor.x, cursor.y);
    m_wnd.m_clickAreas.Poll(resultVar, inputVar, count, cancel, onRelease, cursor, inside, m_wnd.m_bCancelKey != 0);
    // One press serves one poll; left set, it would cancel the next one too.
    m_wnd.m_bCancelKey = 0;
}

void CMainCursorWindow::DefineChoiceNav(int index, const int8_t links[8]) {
    ChoiceNavRec& nav = m_wnd.m_clickAreas.Nav(index);
    // The array parameter is really a pointer, so the size has to come from the record.
    std::memcpy(nav.links, links, sizeof nav.links);
    nav.defined = 1;
}

void CMainCursorWindow::SetDefaultChoice(int index) {
    m_wnd.m_clickAreas.SetDefaultChoice(index);
    m_wnd.m_bCancelKey = 0;
}

bool CMainCursorWindow::LoadChoiceMap(const std::string& name, int32_t x, int32_t y) {
    return m_wnd.m_pImageSet && m_wnd.m_clickAreas.Map().Load(*m_wnd.m_pImageSet, name, x, y);
}

void CMainCursorWindow::FreeChoiceMap() { m_wnd.m_clickAreas.Map().Free(); }

void CMainCursorWindow::SetChoiceMapFromSlot(int32_t slot, int32_t x, int32_t y, int32_t width, int32_t height,
                                             int32_t startX, int32_t startY, int32_t value, bool keepZero) {
    if (slot < 0 || !m_wnd.m_pScreen) return;
    // Slot numbers past the end wrap round. Negative ones were refused above, as their remainder
    // would be negative.
    const CSurface* surface = m_wnd.m_pScreen->GetSlot(slot % int32_t(SCREEN_SLOT_COUNT));
    if (!surface) return;
    m_wnd.m_clickAreas.Map().Fill(*surface, x, y, width, height, startX, startY, uint8_t(value), keepZero);
}
