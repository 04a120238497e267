#include "app/click_areas.h"

#include <algorithm>

#include "core/input_state.h"
#include "core/virtual_keys.h"
#include "graphics/screen.h"
#include "state/flag_array.h"
#include "state/var_array.h"
#include "scenario/scenario_engine.h"

namespace {

constexpr int32_t OP_RUN_CLICK_AREAS = 0x85;
constexpr int32_t RESULT_OUTSIDE = -2;

// Right and bottom are excluded, so two rectangles that share an edge never both hold a point.
bool Contains(const Rect& r, Point pt) { return pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom; }

}  // namespace

bool CClickAreas::IsEnabled(int area) const {
    if (area < 0 || area >= m_nCount || !m_pEngine) return false;
    const ClickAreaRec& a = m_areas[size_t(area)];
    return a.condKind == 0 ? m_pEngine->Flags().Get(a.condIndex) : m_pEngine->Vars().Get(a.condIndex) != 0;
}

int CClickAreas::HitTest(Point pt) const {
    const int mapped = m_map.HitTest(pt.x, pt.y);
    // The lowest number wins where areas overlap. Without a map, mapped is -1 and matches no area.
    for (int i = 0; i < m_nCount; ++i)
        if (IsEnabled(i) && (Contains(m_areas[size_t(i)].rect, pt) || i == mapped)) return i;
    return -1;
}

void CClickAreas::DrawHighlight(int area) {
    if (!m_pStage || area < 0 || area >= AREA_COUNT) return;
    const ClickAreaRec& a = m_areas[size_t(area)];
    // Area rectangles are in client coordinates, so the view offset is added to reach the matching
    // place on the slot.
    const Point view = m_pStage->ViewOffset();
    m_pStage->FillSlotRect(int32_t(m_pStage->DisplayedSlot()), a.colour[2], a.colour[1], a.colour[0],
                           a.rect.left + view.x, a.rect.top + view.y, a.rect.Width(), a.rect.Height(), true);
}

void CClickAreas::SetVariable(int index, int32_t value) {
    if (m_pEngine) m_pEngine->SetVariable(index, value);
}

void CClickAreas::BeginWait(int resultVar, int inputVar, int count, bool cancel, Point cursor, bool cursorInside) {
    m_nResultVar = resultVar;
    m_nInputVar = inputVar;
    // The count is a scenario byte; there are only 64 areas.
    m_nCount = uint8_t(std::clamp(count, 0, AREA_COUNT));
    m_nMode = cancel ? MODE_WAIT_CANCEL : MODE_WAIT;
    for (int i = 0; i < m_nCount; ++i) m_areas[size_t(i)].highlighted = 0;
    // Needs the new count and the cleared flags above, because HitTest tests only areas below
    // m_nCount.
    const int under = cursorInside ? HitTest(cursor) : -1;
    if (under < 0) return;
    m_areas[size_t(under)].highlighted = 1;
    DrawHighlight(under);
}

void CClickAreas::EndWait(int area, int code) {
    SetVariable(m_nResultVar, area);
    SetVariable(m_nInputVar, code);
    // A second XOR fill removes a highlight still showing. The flags themselves stay set until the
    // next BeginWait clears them.
    for (int i = 0; i < m_nCount; ++i)
        if (m_areas[size_t(i)].highlighted) DrawHighlight(i);
    // Cleared before the engine resumes, so that a new wait begun from there would not have its
    // mode overwritten.
    m_nMode = MODE_NONE;
    if (m_pEngine) m_pEngine->ResumeFrom(OP_RUN_CLICK_AREAS);
}

void CClickAreas::TrackCursor(Point pt) {
    int shown = -1;
    for (int i = 0; i < m_nCount; ++i)
        if (m_areas[size_t(i)].highlighted) shown = i;
    const int under = HitTest(pt);
    // Drawing the same area again would switch its highlight off.
    if (under == shown) return;
    if (shown >= 0) {
        DrawHighlight(shown);
        m_areas[size_t(shown)].highlighted = 0;
    }
    if (under >= 0) {
        DrawHighlight(under);
        m_areas[size_t(under)].highlighted = 1;
    }
}

void CClickAreas::Poll(int resultVar, int inputVar, int count, bool cancel, bool onRelease, Point cursor,
                       bool cursorInside, bool cancelKey) {
    int result;
    const bool leftPressed = theInput && theInput->IsPressed(VK_LBUTTON);
    // A key choice stands in for a cursor outside the window, but not while the left button is
    // pressed; that gives -2 even with a key choice.
    if ((!cursorInside && KeyChoice() < 0) || (leftPressed && !cursorInside)) {
        result = RESULT_OUTSIDE;
    } else {
        m_nCount = uint8_t(std::clamp(count, 0, AREA_COUNT));
        const int chosen = KeyChoice();
        // A key choice that is no longer enabled answers -1 and does not fall back to the cursor.
        result = chosen >= 0 ? (IsEnabled(chosen) ? chosen : -1) : HitTest(cursor);
    }
    int code = 0;
    // Later tests override earlier ones: Escape together with a left press ends as 2. The cancel
    // arguments count only in the release branch.
    if (!onRelease) {
        if (IsKeyDownNow(VK_RETURN)) code = 2;
        if (IsKeyDownNow(VK_ESCAPE)) code = -1;
        if (theInput && theInput->IsPressed(VK_RBUTTON)) code = -1;
        if (leftPressed) code = 2;
    } else {
        if (cancel && cancelKey) code = -1;
        if (theInput && theInput->IsReleased(VK_RETURN)) code = 2;
        if (theInput && theInput->IsReleased(VK_LBUTTON)) code = 2;
    }
    SetVariable(resultVar, result);
    SetVariable(inputVar, code);
    if (theInput) theInput->ClearAll();
}

void CClickAreas::SetDefaultChoice(int index) {
    // -1 keeps the old default but still drops the current choice.
    if (index != -1) m_nDefaultChoice = int8_t(index);
    m_nCurrentChoice = -1;
}

void CClickAreas::FollowMouse(Point pt) {
    // With the flag off KeyChoice() gives -1, and the next arrow key starts from the area under
    // the cursor again.
    m_bKeyNavigating = 0;
    m_nCurrentChoice = int8_t(HitTest(pt));
}
