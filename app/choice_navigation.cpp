// The arrow keys' choice between click areas: along the scenario's links when
// the current area has them, else to the nearest enabled area in the key's
// direction, wrapping round at the end of a row or column.
#include <algorithm>

#include "app/click_areas.h"

namespace {

bool IsArea(int n) { return n >= 0 && n < CClickAreas::AREA_COUNT; }

// Left and right move along a row: the two rectangles must share some height;
// up and down along a column: some width.
bool Overlaps(const Rect& k, const Rect& r, bool horizontal) {
    const int64_t kLow = horizontal ? k.top : k.left, kHigh = horizontal ? k.bottom : k.right;
    const int64_t rLow = horizontal ? r.top : r.left, rHigh = horizontal ? r.bottom : r.right;
    return std::max(kHigh, rHigh) - std::min(kLow, rLow) < (kHigh - kLow) + (rHigh - rLow);
}

}  // namespace

int CClickAreas::NavigateByLinks(int current, Direction dir) const {
    const int direct = ChoiceNavRec::UP + int(dir), alternative = ChoiceNavRec::UP_2 + int(dir);
    int area = m_nav[size_t(current)].links[direct];
    // A link outside the areas (-1, no neighbour) is a dead end.
    for (int tried = 0; tried < AREA_COUNT && IsArea(area); ++tried) {
        if (area == current) return current;
        if (IsEnabled(area)) return area;
        area = m_nav[size_t(area)].links[alternative];
    }
    return current;
}

int CClickAreas::FindNearestChoice(int current, Direction dir) const {
    if (!IsArea(current) || !IsEnabled(current)) return current;
    const Rect& k = m_areas[size_t(current)].rect;
    const bool horizontal = dir == NAV_LEFT || dir == NAV_RIGHT;
    const bool backward = dir == NAV_LEFT || dir == NAV_UP;
    const int32_t from = horizontal ? k.left : k.top;
    const int32_t bound = backward ? 0 : (horizontal ? 800 : 600);
    int nearest = -1, wrap = -1;
    int64_t nearestAt = 0, wrapAt = 0;
    for (int i = 0; i < m_nCount; ++i) {
        if (i == current || !IsEnabled(i)) continue;
        const Rect& r = m_areas[size_t(i)].rect;
        if (!Overlaps(k, r, horizontal)) continue;
        const int32_t at = horizontal ? r.left : r.top;
        // Among equal edges the later area wins, hence >= and <=.
        if (backward) {
            if (at < from && at >= bound && (nearest < 0 || at >= nearestAt)) nearest = i, nearestAt = at;
            if (at > from && (wrap < 0 || at >= wrapAt)) wrap = i, wrapAt = at;
        } else {
            if (at > from && at <= bound && (nearest < 0 || at <= nearestAt)) nearest = i, nearestAt = at;
            if (at < from && (wrap < 0 || at <= wrapAt)) wrap = i, wrapAt = at;
        }
    }
    return nearest >= 0 ? nearest : wrap >= 0 ? wrap : current;
}

void CClickAreas::Navigate(Direction dir, Point cursor) {
    if (!m_bKeyNavigating) {
        m_nCurrentChoice = int8_t(HitTest(cursor));
        m_bKeyNavigating = 1;
    }
    const int current = m_nCurrentChoice;
    int result = IsArea(current) && m_nav[size_t(current)].defined ? NavigateByLinks(current, dir)
                                                                   : FindNearestChoice(current, dir);
    // A negative default, like none, starts from the first area.
    if (result < 0) result = m_nDefaultChoice >= 0 ? m_nDefaultChoice % AREA_COUNT : 0;
    const int step = dir == NAV_LEFT || dir == NAV_UP ? AREA_COUNT - 1 : 1;
    for (int tried = 0, area = result; tried < AREA_COUNT; ++tried, area = (area + step) % AREA_COUNT) {
        if (IsEnabled(area)) {
            result = area;
            break;
        }
    }
    m_nCurrentChoice = int8_t(result);
}
