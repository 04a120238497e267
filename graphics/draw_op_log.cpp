/*
 * Maintains one list of records for all slots, told apart by their slot field, from which each
 * slot's picture can be redrawn. Drawing calls clip to the sizes the stage reports, mark what an
 * opaque drawing hides, append the new record and then compact the slot, in that order. Transfers
 * copy the source slot's drawing records into the destination, translated and clipped, so the
 * destination no longer depends on what later happens to the source. Deleting, creating or loading
 * an image into a slot first discards its earlier records.
 */
#include "graphics/draw_op_log.h"

#include <algorithm>
#include <cstring>

#include "graphics/surface.h"

namespace {

// Red sits in the low byte and opacity is always full: (255, 128, 0) becomes 0xFF0080FF.
uint32_t FillColour(uint8_t r, uint8_t g, uint8_t b) {
    return 0xFF000000u | uint32_t(b) << 16 | uint32_t(g) << 8 | r;
}

// Only these kinds carry something visible; creates and covered records are not passed on by a
// transfer.
bool IsDrawing(uint32_t kind) { return kind == DRAWOP_IMAGE || kind == DRAWOP_FILL || kind == DRAWOP_FILLRECT; }

bool Inside(const Rect& r, const Rect& outer) {
    return r.left >= outer.left && r.top >= outer.top && r.right <= outer.right && r.bottom <= outer.bottom;
}

// {x, y, x + w, y + h} with the sums kept in range whatever the scenario passed.
Rect RectOf(int32_t x, int32_t y, int32_t w, int32_t h) {
    return {x, y, ClampToInt32(int64_t(x) + w), ClampToInt32(int64_t(y) + h)};
}

}  // namespace

// Without a stage or surface the result is empty, so whatever is clipped against it disappears and
// is not logged.
Rect CDrawOpLog::SlotBounds(uint32_t slot) const {
    const CSurface* s = m_pStage ? m_pStage->SlotSurface(slot) : nullptr;
    return s ? s->Bounds() : Rect{};
}

std::vector<DrawOpRecord> CDrawOpLog::SlotRecords(uint32_t slot) const {
    std::vector<DrawOpRecord> out;
    for (const auto& r : m_Records) {
        if (r.slot == slot) out.push_back(r);
    }
    return out;
}

void CDrawOpLog::DropSlot(uint32_t slot) {
    m_Records.remove_if([slot](const DrawOpRecord& r) { return r.slot == slot; });
}

// Only marks records; Compact removes them. Create records are spared because they give the slot
// its size. A record that sticks out of the rectangle on any side stays visible. Call this before
// appending the covering record, which would otherwise cover itself.
void CDrawOpLog::SetCovered(uint32_t slot, const Rect& rect) {
    for (auto& r : m_Records) {
        if (r.slot == slot && r.kind != DRAWOP_CREATE && Inside(r.dest, rect)) r.kind = DRAWOP_COVERED;
    }
}

// Takes the slot's records out and appends the survivors at the end of the list. Their order among
// themselves and that of the other slots' records stay the same.
void CDrawOpLog::Compact(uint32_t slot) {
    std::vector<DrawOpRecord> mine;
    for (auto it = m_Records.begin(); it != m_Records.end();) {
        if (it->slot == slot) {
            mine.push_back(*it);
            it = m_Records.erase(it);
        } else {
            ++it;
        }
    }
    // A covered record goes unless it starts a group that still shows something.
    for (size_t i = 0; i < mine.size(); ++i) {
        // Direct records have a groupSize of 0 and count as a group of one. A covered record
        // heading a group of 3 stays if the next one is a visible image.
        const size_t n = std::max<uint32_t>(mine[i].groupSize, 1);
        bool allCovered = true;
        for (size_t k = i; k < i + n && k < mine.size(); ++k) {
            if (mine[k].kind != DRAWOP_COVERED) {
                allCovered = false;
                break;
            }
        }
        // Marking here cannot upset later checks, because each looks only from its own index
        // onward.
        if (allCovered) mine[i].kind = DRAWOP_DROP;
    }
    for (const auto& r : mine) {
        if (r.kind != DRAWOP_DROP) m_Records.push_back(r);
    }
}

void CDrawOpLog::AddRecord(uint32_t slot, uint32_t kind, int32_t x, int32_t y, int32_t w, int32_t h, const char* name,
                           int32_t sx, int32_t sy, uint32_t colour) {
    DrawOpRecord r;
    r.slot = slot;
    r.kind = kind;
    r.dest = RectOf(x, y, w, h);
    r.src = RectOf(sx, sy, w, h);
    r.colour = colour;
    // Copying at most 15 characters into the zeroed array leaves a terminator; longer names are
    // cut.
    if (name) std::strncpy(r.name, name, sizeof r.name - 1);
    m_Records.push_back(r);
}

// Reduces a slot to its create record and this fill, as long as the older records lie within w x
// h.
void CDrawOpLog::FillWhole(uint32_t slot, int32_t w, int32_t h, uint8_t r, uint8_t g, uint8_t b) {
    SetCovered(slot, {0, 0, w, h});
    AddRecord(slot, DRAWOP_FILL, 0, 0, w, h, nullptr, 0, 0, FillColour(r, g, b));
    Compact(slot);
}

void CDrawOpLog::RecordDelete(uint32_t slot) {
    // Replay sets m_bDisabled while it rebuilds the slots, so stage calls made then cannot alter
    // the log being replayed.
    if (m_bDisabled || slot >= DRAWOP_SLOT_COUNT) return;
    DropSlot(slot);
}

void CDrawOpLog::RecordCreate(uint32_t slot, int32_t w, int32_t h) {
    if (m_bDisabled || slot >= DRAWOP_SLOT_COUNT) return;
    DropSlot(slot);
    AddRecord(slot, DRAWOP_CREATE, 0, 0, w, h, nullptr, 0, 0, 0xFFFFFFFF);
    FillWhole(slot, w, h, 0, 0, 0);
}

// The slot's size is read from the stage, so the surface must already be in place with its final
// size when this is called.
void CDrawOpLog::RecordImage(uint32_t slot, const char* name, int32_t w, int32_t h) {
    if (m_bDisabled || slot >= DRAWOP_SLOT_COUNT) return;
    DropSlot(slot);
    const Rect bounds = SlotBounds(slot);
    AddRecord(slot, DRAWOP_CREATE, 0, 0, bounds.right, bounds.bottom, nullptr, 0, 0, 0xFFFFFFFF);
    // An image smaller than its slot leaves a border, which needs a black base: a 400x300 image in
    // an 800x600 slot logs create, fill, image. At equal size the fill is left out.
    if (bounds.right > w || bounds.bottom > h) FillWhole(slot, bounds.right, bounds.bottom, 0, 0, 0);
    AddRecord(slot, DRAWOP_IMAGE, 0, 0, w, h, name, 0, 0, 0xFFFFFFFF);
}

void CDrawOpLog::RecordFill(uint32_t slot, uint8_t r, uint8_t g, uint8_t b) {
    if (m_bDisabled || slot >= DRAWOP_SLOT_COUNT) return;
    const Rect bounds = SlotBounds(slot);
    FillWhole(slot, bounds.right, bounds.bottom, r, g, b);
}

void CDrawOpLog::RecordFillRect(uint32_t slot, int32_t x, int32_t y, int32_t w, int32_t h, uint8_t r, uint8_t g,
                                uint8_t b) {
    if (m_bDisabled || slot >= DRAWOP_SLOT_COUNT) return;
    // In an 800 wide slot, x = -10 with w = 50 is logged as 0 to 40.
    const Rect clipped = IntersectRects(RectOf(x, y, w, h), SlotBounds(slot));
    if (clipped.IsEmpty()) return;
    SetCovered(slot, clipped);
    AddRecord(slot, DRAWOP_FILLRECT, clipped.left, clipped.top, clipped.Width(), clipped.Height(), nullptr, 0, 0,
              FillColour(r, g, b));
    Compact(slot);
}

void CDrawOpLog::RecordTransition(uint32_t dst, int32_t dx, int32_t dy, int32_t w, int32_t h, uint32_t src,
                                  int32_t sx, int32_t sy) {
    // An opacity of 255 leaves the source records' own opacity unchanged.
    AddDerivedRecords(DRAWOP_TRANSITION, dst, dx, dy, w, h, src, sx, sy, 255);
}

void CDrawOpLog::RecordCopy(uint32_t dst, int32_t dx, int32_t dy, int32_t w, int32_t h, uint32_t src, int32_t sx,
                            int32_t sy) {
    AddDerivedRecords(DRAWOP_COPY, dst, dx, dy, w, h, src, sx, sy, 255);
}

void CDrawOpLog::RecordBlit(uint32_t dst, int32_t dx, int32_t dy, int32_t w, int32_t h, uint32_t src, int32_t sx,
                            int32_t sy) {
    AddDerivedRecords(DRAWOP_BLIT, dst, dx, dy, w, h, src, sx, sy, 255);
}

void CDrawOpLog::RecordBlend(uint32_t dst, int32_t dx, int32_t dy, int32_t w, int32_t h, uint32_t src, int32_t sx,
                             int32_t sy, int32_t opacity) {
    // Full opacity is logged as a plain copy, which can cover older records, and 0 or less logs
    // nothing. DRAWOP_BLEND therefore carries only 1 to 254.
    if (opacity >= 255) {
        RecordCopy(dst, dx, dy, w, h, src, sx, sy);
    } else if (opacity > 0) {
        AddDerivedRecords(DRAWOP_BLEND, dst, dx, dy, w, h, src, sx, sy, opacity);
    }
}

void CDrawOpLog::RecordBlendAlpha(uint32_t dst, int32_t dx, int32_t dy, int32_t w, int32_t h, uint32_t src,
                                  int32_t sx, int32_t sy, int32_t opacity) {
    // Falls back to a blit rather than a copy, so the transfer is not treated as opaque.
    if (opacity >= 255) {
        RecordBlit(dst, dx, dy, w, h, src, sx, sy);
    } else if (opacity > 0) {
        AddDerivedRecords(DRAWOP_BLENDALPHA, dst, dx, dy, w, h, src, sx, sy, opacity);
    }
}

// Each visible source record that meets the transferred area yields one record in the destination,
// and together they form a group that replay composes as a unit.
void CDrawOpLog::AddDerivedRecords(uint32_t groupOp, uint32_t dst, int32_t dx, int32_t dy, int32_t w, int32_t h,
                                   uint32_t src, int32_t sx, int32_t sy, int32_t opacity) {
    if (m_bDisabled || dst >= DRAWOP_SLOT_COUNT || src >= DRAWOP_SLOT_COUNT || opacity <= 0) return;
    const Rect d = IntersectRects(RectOf(dx, dy, w, h), SlotBounds(dst));
    const Rect s = IntersectRects(RectOf(sx, sy, w, h), SlotBounds(src));
    if (d.IsEmpty() || s.IsEmpty()) return;
    // Both clipped rectangles are moved to the transfer's own origin and intersected, so a cut on
    // either side shortens both. Copying 100 pixels from 0 to x = 750 in an 800 wide slot leaves 0
    // to 50, read from 0 to 50 and drawn at 750 to 800.
    const Rect r = IntersectRects(OffsetRect(d, -int64_t(dx), -int64_t(dy)), OffsetRect(s, -int64_t(sx), -int64_t(sy)));
    if (r.IsEmpty()) return;
    const Rect dPrime = OffsetRect(r, dx, dy), sPrime = OffsetRect(r, sx, sy);

    // Collected apart from m_Records because source and destination may be the same slot, and
    // appending during the walk would visit the new records too.
    std::vector<DrawOpRecord> derived;
    for (const auto& rec : m_Records) {
        if (rec.slot != src || !IsDrawing(rec.kind)) continue;
        const Rect i = IntersectRects(rec.dest, sPrime);
        if (i.IsEmpty()) continue;
        DrawOpRecord n = rec;
        n.slot = dst;
        n.dest = OffsetRect(i, int64_t(dPrime.left) - sPrime.left, int64_t(dPrime.top) - sPrime.top);
        if (rec.kind == DRAWOP_IMAGE) {
            // The image's source moves by as much as was clipped off: with dest.left 100, src.left
            // 0 and a visible part from 130, reading starts at 30.
            const int64_t left = rec.src.left + (int64_t(i.left) - rec.dest.left);
            const int64_t top = rec.src.top + (int64_t(i.top) - rec.dest.top);
            n.src = {ClampToInt32(left), ClampToInt32(top), ClampToInt32(left + i.Width()),
                     ClampToInt32(top + i.Height())};
        } else {
            // A fill has one colour throughout, so only its size matters.
            n.src = {0, 0, i.Width(), i.Height()};
        }
        if (opacity < 255) {
            // Opacities multiply: 128 over 128 gives 128 * 128 / 255 = 64.
            const uint32_t a = (uint32_t(rec.Opacity()) * uint32_t(opacity)) / 255;
            n.colour = (rec.colour & 0x00FFFFFF) | a << 24;
        }
        derived.push_back(n);
    }
    if (derived.empty()) return;
    // The first record carries the operation and the count for the whole group. The others keep
    // the group fields copied from their source, so groups can nest.
    derived[0].groupOp = groupOp;
    derived[0].groupSize = uint32_t(derived.size());
    const bool opaqueTransfer = groupOp == DRAWOP_TRANSITION || groupOp == DRAWOP_COPY;
    for (const auto& n : derived) {
        // Only what was opaque in its own slot hides what lies under it.
        const bool ownOpaque = n.groupOp == DRAWOP_DIRECT || n.groupOp == DRAWOP_COPY || n.groupOp == DRAWOP_TRANSITION;
        // Runs before the record is appended, so it can hide earlier members of the same transfer
        // but not itself.
        if (opaqueTransfer && ownOpaque && n.Opacity() == 255) SetCovered(dst, n.dest);
        m_Records.push_back(n);
    }
    // Waits until the whole group is in the list, since a group's first record is judged together
    // with those after it.
    Compact(dst);
}
