// A message window's choice mode: items and labels, their drawing, and the
// choice by mouse and by keys.
#include "ui/message/msg_window.h"

#include "core/input_state.h"
#include "core/virtual_keys.h"
#include "graphics/surface.h"
#include "platform/random.h"
#include "ui/message/msg_window_host.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Right and bottom are outside, so two items sharing an edge never both contain a point, and an
// empty rectangle contains none.
bool Contains(const Rect& r, Point p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// A background on the text surface hides what lies under the window; the
// area is clipped to the surface.
void FillOpaque(CSurface& surface, Rect& area, ColorRef colour) {
    surface.FillRect(area, colour);
    uint8_t* alpha = surface.AlphaPlane();
    if (!alpha) return;
    for (int32_t y = area.top; y < area.bottom; ++y)
        std::memset(alpha + size_t(y) * size_t(surface.Width()) + size_t(area.left), 255, size_t(area.Width()));
}

// Text leaves its edges and its shadow partly transparent; on a background
// they are blended onto it, so the background stays whole.
void SettleOnBackground(CSurface& surface, const Rect& area, ColorRef colour) {
    uint8_t* alpha = surface.AlphaPlane();
    if (!alpha) return;
    const int back[3] = {int(colour >> 16 & 0xFF), int(colour >> 8 & 0xFF), int(colour & 0xFF)};
    for (int32_t y = area.top; y < area.bottom; ++y) {
        uint8_t* a = alpha + size_t(y) * size_t(surface.Width());
        uint8_t* p = surface.Row(y);
        for (int32_t x = area.left; x < area.right; ++x) {
            if (a[x] == 255) continue;
            for (int c = 0; c < 3; ++c) {
                uint8_t& v = p[size_t(x) * 4 + size_t(c)];
                v = uint8_t(back[c] + (int(v) - back[c]) * a[x] / 255);
            }
            a[x] = 255;
        }
    }
}

// The best item found so far. Index -1 means none yet, and x and y then hold the starting bounds
// an item has to meet.
struct Candidate {
    int index;
    int32_t x, y;
};

}  // namespace

// Returns an index into items. Without a current item it picks a starting one, or -1 if none
// qualifies; a current item that is inactive or out of range gives 0.
int NextSelectItem(const SelectItem* items, int count, int current, int key) {
    count = std::clamp(count, 0, SELECT_ITEM_COUNT);
    if (current == -1) {
        Candidate first{-1, 800, 600}, second{-1, 800, 600};
        for (int i = 0; i < count; ++i) {
            if (!items[i].bActive) continue;
            const Rect& r = items[i].rect;
            Candidate& c = r.top > 0 ? first : second;
            if (r.top == 0) continue;
            // Both coordinates must be no worse than the candidate's, so this is not a plain
            // topmost search: after an item at left 10, top 100, one at left 200, top 50 is higher
            // but does not replace it. Positive tops are preferred, and negative ones serve only
            // as a fallback.
            if (r.top <= c.y && std::abs(r.left) <= std::abs(c.x)) c = {i, r.left, r.top};
        }
        return first.index >= 0 ? first.index : second.index;
    }
    if (current < 0 || current >= SELECT_ITEM_COUNT || !items[current].bActive) return 0;
    const int32_t x0 = items[current].rect.left, y0 = items[current].rect.top;
    const bool vertical = key == VK_UP || key == VK_DOWN;
    Candidate primary{-1, key == VK_LEFT ? 0 : 800, key == VK_UP ? 0 : 600};
    // The wrap candidate is the farthest item on the opposite side, used when nothing lies in the
    // key's direction. With tops 100, 140 and 180 in one column, Down from 140 gives 180, and Down
    // from 180 finds no primary and wraps to 100.
    Candidate wrap = primary;
    for (int i = 0; i < count; ++i) {
        if (i == current || !items[i].bActive) continue;
        const int32_t left = items[i].rect.left, top = items[i].rect.top;
        // Compares the offset across the direction of travel. A candidate must be no worse on both
        // axes to replace the one held, and on a tie the later item wins.
        auto nearer = [&](const Candidate& c) {
            return vertical ? std::abs(x0 - left) <= std::abs(x0 - c.x) : std::abs(y0 - top) <= std::abs(y0 - c.y);
        };
        switch (key) {
        case VK_UP:
            if (top < y0 && top >= primary.y && nearer(primary)) primary = {i, left, top};
            else if (top > y0 && top >= wrap.y && nearer(wrap)) wrap = {i, left, top};
            break;
        case VK_DOWN:
            if (top > y0 && top <= primary.y && nearer(primary)) primary = {i, left, top};
            else if (top < y0 && top <= wrap.y && nearer(wrap)) wrap = {i, left, top};
            break;
        case VK_LEFT:
            if (left < x0 && left >= primary.x && nearer(primary)) primary = {i, left, top};
            else if (left > x0 && left >= wrap.x && nearer(wrap)) wrap = {i, left, top};
            break;
        case VK_RIGHT:
            if (left > x0 && left <= primary.x && nearer(primary)) primary = {i, left, top};
            else if (left < x0 && left <= wrap.x && nearer(wrap)) wrap = {i, left, top};
            break;
        default: break;
        }
    }
    // With no candidate on either side the current item stays, so a single item keeps its
    // highlight.
    return primary.index >= 0 ? primary.index : wrap.index >= 0 ? wrap.index : current;
}

void CMsgWindow::OpenSelect(int32_t count, uint32_t flags) {
    m_nWindowMode = MSG_MODE_SELECT;
    m_nOpenBits |= 2;
    m_bDrawItems = flags & 2 ? 1 : 0;
    m_bCentred = flags & 4 ? 1 : 0;
    m_bFullBars = flags & 8 ? 1 : 0;
    // The count comes from the scenario; the items are 32.
    m_nItemCount = uint8_t(std::clamp<int32_t>(count, 0, SELECT_ITEM_COUNT));
    ShowFace(0, false);
    // Old highlights are dropped before drawing, so the choice opens with every item in its plain
    // colours.
    for (SelectItem& item : m_Items) item.bHighlighted = 0;
    DrawAllItems();
    m_nSelectMode = SELECT_NONE;
    // -2 stands for nothing chosen yet, and is also what a poll through BeginSelect can report.
    m_nCommitted = -2;
    Show();
}

void CMsgWindow::DrawAllItems() {
    ClearTextSurface();
    if (m_bDrawItems) {
        for (int i = 0; i < m_nItemCount; ++i)
            if (m_Items[i].bActive) DrawItem(i, m_Items[i].bHighlighted != 0);
        for (int i = 0; i < m_nLabelCount; ++i) DrawLabel(m_Labels[i]);
    }
    InvalidateAll();
}

// Bit 2 marks an open choice and bit 1 a message beneath it. With a message there, the window goes
// back to message mode with its text cleared; otherwise bit 1 is set and the closing is left to
// CloseMessage.
void CMsgWindow::CloseSelect() {
    if (m_nWindowMode == MSG_MODE_CLOSED) {
        m_nOpenBits &= uint8_t(~2);
        return;
    }
    m_nOpenBits &= uint8_t(~2);
    if (m_nOpenBits & 1) {
        m_nItemCount = 0;
        m_nWindowMode = MSG_MODE_MESSAGE;
        ClearTextSurface();
        InvalidateAll();
        return;
    }
    m_nOpenBits |= 1;
    CloseMessage();
}

// Only stores the item: nothing is drawn until DrawAllItems, and an index at or past the count
// given to OpenSelect is neither drawn nor hit. The position is relative to the text area, so x 30
// with the area's left at 20 and width 200 gives 50 to 250. Sums are made in 64 bits and clamped,
// so extreme scenario values cannot overflow.
void CMsgWindow::AddSelectItem(int index, const char* text, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (index < 0 || index >= SELECT_ITEM_COUNT) return;
    SelectItem& item = m_Items[index];
    item.bActive = 1;
    item.text = text ? text : "";
    const int32_t left = ClampToInt32(int64_t(m_rcTextArea.left) + x);
    const int32_t top = ClampToInt32(int64_t(m_rcTextArea.top) + y);
    item.rect = {left, top, ClampToInt32(int64_t(left) + width), ClampToInt32(int64_t(top) + height)};
}

void CMsgWindow::ClearSelectItems() {
    for (SelectItem& item : m_Items) item = SelectItem();
    for (TextLabel& label : m_Labels) label = TextLabel();
    m_nLabelCount = 0;
}

void CMsgWindow::ShuffleSelectItems() {
    std::vector<int> active;
    for (int i = 0; i < SELECT_ITEM_COUNT; ++i)
        if (m_Items[i].bActive) active.push_back(i);
    for (int k = int(active.size()) - 1; k >= 1; --k) {
        // j stays below k, so no step swaps an item with itself, and two active items always trade
        // places. Only rectangles move; texts and indices stay, so the result still names the same
        // item after a shuffle.
        const int j = platform::Random() % k;
        std::swap(m_Items[active[size_t(k)]].rect, m_Items[active[size_t(j)]].rect);
    }
}

// Unlike an item's, a label's position is taken as given, without adding the text area's corner.
// Labels past the 32nd are ignored.
void CMsgWindow::AddLabel(const char* text, int32_t x, int32_t y, int32_t width, int32_t height, ColorRef colour,
                          ColorRef shadow) {
    if (m_nLabelCount >= TEXT_LABEL_COUNT) return;
    TextLabel& label = m_Labels[m_nLabelCount++];
    label.text = text ? text : "";
    label.rect = {x, y, ClampToInt32(int64_t(x) + width), ClampToInt32(int64_t(y) + height)};
    label.colour = colour;
    label.shadow = shadow;
}

// Two groups of three, plain then highlighted, each holding text, shadow and background colour, as
// DrawItem reads them.
void CMsgWindow::SetSelectColors(const ColorRef (&colours)[6]) { std::copy(colours, colours + 6, m_crSelect); }

// The area painted, not the area hit, which stays the item's own rectangle. A full bar rounds the
// font size up to a multiple of 20 and centres on the item: size 24 gives 40, so an item from 100
// to 130 gets a bar from 95 to 135.
Rect CMsgWindow::ItemArea(int i) const {
    const Rect& r = m_Items[i].rect;
    if (!m_bFullBars) return r;
    const int32_t height = (m_nFontSize + 19) / 20 * 20;
    const int32_t top = (r.top + r.bottom - height) / 2;
    return {15, top, m_nWidth - 15, top + height};
}

void CMsgWindow::DrawItem(int i, bool highlighted) {
    if (!m_pText) return;
    const SelectItem& item = m_Items[i];
    const int k = highlighted ? 3 : 0;
    Rect area = ItemArea(i);
    FillOpaque(*m_pText, area, m_crSelect[k + 2]);
    const Rect& r = item.rect;
    const int32_t x = m_bCentred ? (r.left + r.right) / 2 - int32_t(item.text.size()) * m_nFontSize / 4 : r.left;
    const int32_t y = m_bCentred ? (r.top + r.bottom - m_nFontSize) / 2 : r.top;
    m_pText->DrawTextAA(x, y, m_crSelect[k], m_crSelect[k + 1], m_Font, m_nFontSize, item.text, m_bShadow != 0);
    SettleOnBackground(*m_pText, area, m_crSelect[k + 2]);
    Invalidate(ItemArea(i));
}

void CMsgWindow::DrawLabel(const TextLabel& label) {
    if (!m_pText) return;
    const Rect& r = label.rect;
    const int32_t x = m_bCentred ? (r.left + r.right) / 2 - int32_t(label.text.size()) * m_nFontSize / 4 : r.left;
    const int32_t y = m_bCentred ? (r.top + r.bottom - m_nFontSize) / 2 : r.top;
    m_pText->DrawTextAA(x, y, label.colour, label.shadow, m_Font, m_nFontSize, label.text, m_bShadow != 0);
    Invalidate(r);
}

// A miss returns the item count rather than -1, because -1 in m_nPressed means that no press is
// under way.
int CMsgWindow::ItemAt(Point client) const {
    for (int i = 0; i < m_nItemCount; ++i)
        if (Contains(m_Items[i].rect, client)) return i;
    return m_nItemCount;
}

// Redraws just the items whose state changes; -1 turns every highlight off.
void CMsgWindow::HighlightOnly(int item) {
    for (int i = 0; i < m_nItemCount; ++i) {
        const bool on = i == item;
        if (!m_Items[i].bActive || (m_Items[i].bHighlighted != 0) == on) continue;
        m_Items[i].bHighlighted = on ? 1 : 0;
        DrawItem(i, on);
    }
}

void CMsgWindow::BeginSelect(uint32_t variable, int32_t mode) {
    switch (mode & 3) {
    case 0: {
        m_nSelectMode = SELECT_MOUSE;
        m_nResultVar = variable;
        int x = 0, y = 0;
        GetCursorClientPos(x, y);
        // Feeds in the present cursor position, so an item already under the pointer lights up
        // without waiting for a move.
        SelectMouseMove({x - m_ptPos.x, y - m_ptPos.y});
        break;
    }
    case 1:
        m_nSelectMode = SELECT_KEYS;
        m_nCommitted = -2;
        m_nResultVar = variable;
        break;
    case 2:
        m_nSelectMode = SELECT_NONE;
        m_nCommitted = -2;
        m_nPressed = -1;
        m_bCaptured = 0;
        break;
    // Polls without waiting: writes the committed item if there is one, -1 if the secondary button
    // is held over the window during a choice, and otherwise -2. This is how a choice begun with
    // mode 1 is read, since SelectMouseUp writes the variable only in mouse mode.
    default: {
        if (m_nCommitted >= 0 && m_nCommitted < m_nItemCount) {
            m_wnd.SetVariable(variable, m_nCommitted);
            break;
        }
        int x = 0, y = 0;
        GetCursorClientPos(x, y);
        const bool over = Contains(ScreenRect(), {x, y});
        m_wnd.SetVariable(variable, m_nSelectMode != SELECT_NONE && over && IsSecondaryButtonDownNow() ? -1 : -2);
        break;
    }
    }
}

void CMsgWindow::SelectMouseMove(Point client) {
    m_wnd.RefreshCursor();
    const Point screen{client.x + m_ptPos.x, client.y + m_ptPos.y};
    const bool inClient = screen.x >= 0 && screen.y >= 0 && screen.x < HIT_MAP_WIDTH && screen.y < HIT_MAP_HEIGHT;
    if (m_bCaptured && !Contains(ScreenRect(), screen) && inClient) m_bCaptured = 0;
    if (m_nSelectMode == SELECT_NONE) return;
    if (m_nPressed == -1 && IsPrimaryButtonDownNow()) return;
    int gained = 0, lost = 0;
    for (int i = 0; i < m_nItemCount; ++i) {
        if (!m_Items[i].bActive) continue;
        const bool in = Contains(m_Items[i].rect, client);
        if ((m_Items[i].bHighlighted != 0) == in) continue;
        m_Items[i].bHighlighted = in ? 1 : 0;
        DrawItem(i, in);
        ++(in ? gained : lost);
    }
    if (gained > lost) m_bCaptured = 1;
    else if (gained < lost && m_nPressed == -1) m_bCaptured = 0;
}

void CMsgWindow::SelectMouseUp(Point client) {
    if (m_nSelectMode == SELECT_NONE) {
        m_wnd.InterruptMedia();
        return;
    }
    if (m_nPressed == -1 || m_wnd.MessageWindowState() != 1) return;
    m_bCaptured = 0;
    if (m_nPressed < m_nItemCount) {
        // A synthetic click says nothing about where the pointer is, so the item KeyUp committed
        // is used; it has to match the one KeyDown stored in m_nPressed.
        const int under = m_wnd.IsSyntheticClick() ? m_nCommitted : ItemAt(client);
        if (under == m_nPressed) {
            m_nCommitted = under;
            if (m_nSelectMode == SELECT_MOUSE) {
                // The result is written before the engine resumes, so the scenario finds it when
                // it goes on.
                m_wnd.SetVariable(m_nResultVar, under);
                m_wnd.ResumeEngine();
                m_nSelectMode = SELECT_NONE;
            }
        }
    }
    m_nPressed = -1;
}

// Return only marks the highlighted item as pressed, and KeyUp commits it. Arrows move the
// highlight at once, even before BeginSelect has started a choice.
void CMsgWindow::KeyDown(int key) {
    if (m_nWindowMode != MSG_MODE_SELECT) return;
    if (key == VK_RETURN) {
        if (m_nSelectMode == SELECT_NONE) return;
        m_nPressed = -1;
        for (int i = 0; i < m_nItemCount && m_nPressed == -1; ++i)
            if (m_Items[i].bHighlighted) m_nPressed = i;
        return;
    }
    if (key != VK_LEFT && key != VK_UP && key != VK_RIGHT && key != VK_DOWN) return;
    int current = -1;
    for (int i = 0; i < m_nItemCount; ++i)
        if (m_Items[i].bActive && m_Items[i].bHighlighted) current = i;
    HighlightOnly(NextSelectItem(m_Items, m_nItemCount, current, key));
}

void CMsgWindow::KeyUp(int key) {
    CSysButtonBar::OnKeyUp(key);
    if (key != VK_RETURN || m_nWindowMode != MSG_MODE_SELECT || m_nSelectMode == SELECT_NONE || m_nItemCount < 1)
        return;
    for (int i = 0; i < m_nItemCount; ++i) {
        if (m_Items[i].bHighlighted) {
            m_nCommitted = i;
            return;
        }
    }
}
