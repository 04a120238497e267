#include <algorithm>
#include <cstring>

#include "graphics/draw_op_log.h"
#include "graphics/surface.h"
#include "graphics/surface_blend.h"

namespace {

// Groups nest when slots are copied into slots again and again; deeper records are replayed flat.
constexpr int MAX_GROUP_DEPTH = 8;
// All slots a save may recreate together (a full stage of 800x600 slots is 61 million pixels).
constexpr uint64_t MAX_REPLAY_PIXELS = uint64_t(128) << 20;

bool IsCopy(uint32_t op) { return op == DRAWOP_DIRECT || op == DRAWOP_TRANSITION || op == DRAWOP_COPY; }

bool IsDrawing(uint32_t kind) { return kind == DRAWOP_IMAGE || kind == DRAWOP_FILL || kind == DRAWOP_FILLRECT; }

uint8_t Red(uint32_t c) { return uint8_t(c); }
uint8_t Green(uint32_t c) { return uint8_t(c >> 8); }
uint8_t Blue(uint32_t c) { return uint8_t(c >> 16); }
bool IsBlack(uint32_t c) { return (c & 0x00FFFFFF) == 0; }

void SetAlpha(CSurface& s, const Rect& rect, uint8_t value) {
    if (!s.AlphaPlane()) return;
    const Rect r = IntersectRects(rect, s.Bounds());
    for (int32_t y = r.top; y < r.bottom; ++y) {
        std::memset(s.AlphaPlane() + size_t(y) * size_t(s.Width()) + size_t(r.left), value, size_t(r.Width()));
    }
}

// A fill's picture: a rectangle in the record's colour, without alpha (so blits use the OR rule).
std::unique_ptr<CSurface> FillSource(const DrawOpRecord& r, const Rect& shown) {
    auto s = std::make_unique<CSurface>();
    if (!s->Create32Bit(shown.Width(), shown.Height(), false)) return nullptr;
    s->Clear(Red(r.colour), Green(r.colour), Blue(r.colour));
    return s;
}

// Draws a source rectangle at a point by a group operation. On a group's temporary surface
// the alpha plane follows what the group's source slot showed.
void Compose(CSurface& target, bool temporary, const CSurface& source, Rect from, Point at, uint32_t op,
             uint8_t opacity, bool opaqueFill) {
    switch (op) {
        case DRAWOP_DIRECT:
        case DRAWOP_TRANSITION:
        case DRAWOP_COPY: {
            if (!temporary) {
                target.Copy(at, source, from);
                break;
            }
            if (source.HasAlphaFlag() && source.AlphaPlane()) {
                target.CopyWithAlpha(at, source, from);
                break;
            }
            const Rect covered = target.Copy(at, source, from);
            SetAlpha(target, covered, opaqueFill ? 255 : 0);
            break;
        }
        case DRAWOP_BLIT: target.DrawTransparent(at, source, from); break;
        case DRAWOP_BLEND: BlendSurface(target, at, source, from, opacity); break;
        case DRAWOP_BLENDALPHA: BlendSurfaceAlpha(target, at, source, from, opacity); break;
        default: break;
    }
}

bool Contains(const Rect& outer, const Rect& inner) {
    return inner.IsEmpty() || (inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
                               inner.bottom <= outer.bottom);
}

bool IsPlain(const CSurface& s) { return s.BitsPerPixel() == 32 && !s.HasAlphaFlag() && !s.AlphaPlane(); }

// Whether the slot's first drawing paints every pixel opaquely, so the black it is made with is never seen.
bool PaintedOverAtOnce(const std::vector<DrawOpRecord>& records, uint32_t slot, int32_t w, int32_t h) {
    for (const auto& r : records) {
        if (r.slot != slot || !IsDrawing(r.kind)) continue;
        if (r.kind == DRAWOP_IMAGE || r.Opacity() != 255 || !IsCopy(r.groupOp)) return false;
        return (r.kind == DRAWOP_FILL && r.groupOp == DRAWOP_DIRECT) || Contains(r.dest, {0, 0, w, h});
    }
    return false;
}

// Where a group's records draw on a target: the transfer showed all of them, not only its first.
Rect GroupBounds(std::vector<DrawOpRecord>::const_iterator from, std::vector<DrawOpRecord>::const_iterator to,
                 const Rect& bounds) {
    Rect u{};
    for (auto r = from; r != to; ++r) {
        const Rect d = IntersectRects(r->dest, bounds);
        if (!IsDrawing(r->kind) || r->Opacity() == 0 || d.IsEmpty()) continue;
        u = u.IsEmpty() ? d
                        : Rect{std::min(u.left, d.left), std::min(u.top, d.top), std::max(u.right, d.right),
                               std::max(u.bottom, d.bottom)};
    }
    return u;
}

// A copied group shows on a plain slot exactly as it would through a scratch surface, so it is
// drawn there straight away.
bool DrawsInPlace(const CSurface& target, const DrawOpRecord& first) {
    return (first.groupOp == DRAWOP_COPY || first.groupOp == DRAWOP_TRANSITION) && IsPlain(target);
}

}  // namespace

bool CDrawOpLog::Replay(const uint8_t* blob, size_t size) {
    std::vector<DrawOpRecord> records;
    if (!m_pStage || !ParseBlob(blob, size, records)) return false;
    m_Records.assign(records.begin(), records.end());
    m_bDisabled = 1;
    // Each slot is made once, as its last create record sizes it (a slot that
    // keeps its size is cleared in place); every other slot goes.
    std::vector<const DrawOpRecord*> created(DRAWOP_SLOT_COUNT, nullptr);
    for (const auto& r : records)
        if (r.kind == DRAWOP_CREATE && r.dest.Width() > 0 && r.dest.Height() > 0) created[r.slot] = &r;
    uint64_t pixels = 0;
    for (uint32_t i = 0; i < DRAWOP_SLOT_COUNT; ++i) {
        const DrawOpRecord* r = created[i];
        const uint64_t size = r ? uint64_t(r->dest.Width()) * uint64_t(r->dest.Height()) : 0;
        const CSurface* kept = m_pStage->SlotSurface(i);
        if (r && size <= MAX_REPLAY_PIXELS - pixels) {
            const int32_t w = r->dest.Width(), h = r->dest.Height();
            if (kept && kept->Width() == w && kept->Height() == h && IsPlain(*kept) &&
                PaintedOverAtOnce(records, i, w, h)) {
                pixels += size;
            } else if (m_pStage->RecreateSlot(i, w, h)) {
                pixels += size;
            }
        } else if (i < 2) {
            m_pStage->RecreateSlot(i, 800, 600);
        } else {
            m_pStage->RecreateSlot(i, 0, 0);
        }
    }
    // Slots 0 and 1 exist from start-up without records, so a replayed log recreates them before
    // drawing what was drawn into them.
    for (uint32_t i = 0; i < 2; ++i) {
        if (!m_pStage->SlotSurface(i)) m_pStage->RecreateSlot(i, 800, 600);
    }
    for (auto it = records.cbegin(); it != records.cend();) it = ReplayGroup(it->slot, nullptr, it, records.cend(), 0);
    m_bDisabled = 0;
    m_pStage->RepaintAll();
    return true;
}

CDrawOpLog::CDrawOpLog(CDrawOpStage* stage) : m_pStage(stage) {}
CDrawOpLog::~CDrawOpLog() = default;

CSurface* CDrawOpLog::GroupSurface(int depth, int32_t w, int32_t h) {
    if (m_GroupSurfaces.size() <= size_t(depth)) m_GroupSurfaces.resize(size_t(depth) + 1);
    auto& s = m_GroupSurfaces[size_t(depth)];
    if (s && s->Width() == w && s->Height() == h) return s.get();
    s = std::make_unique<CSurface>();
    if (s->Create32Bit(w, h, true) && s->CreateAlphaPlane(w, h, true)) return s.get();
    s.reset();
    return nullptr;
}

CDrawOpLog::RecordIter CDrawOpLog::ReplayGroup(uint32_t slot, CSurface* temp, RecordIter at, RecordIter end,
                                               int depth) {
    const DrawOpRecord& first = *at;
    const size_t n = std::max<uint32_t>(first.groupSize, 1);
    const RecordIter groupEnd = at + std::ptrdiff_t(std::min<size_t>(n, size_t(end - at)));
    if (!IsDrawing(first.kind)) return at + 1;
    // A derived opacity of 0 changed nothing live, so it draws nothing here.
    if (first.Opacity() == 0) return groupEnd;
    if (n <= 1 || depth >= MAX_GROUP_DEPTH) {
        ReplayRecord(slot, temp, first);
        return at + 1;
    }
    CSurface* target = temp ? temp : m_pStage->SlotSurface(slot);
    if (!target) return groupEnd;
    DrawOpRecord placed = first;
    placed.groupOp = DRAWOP_DIRECT;
    placed.colour |= 0xFF000000u;

    const Rect drawn = GroupBounds(at, groupEnd, target->Bounds());
    if (drawn.IsEmpty()) return groupEnd;
    // Where the first record leaves part of the group's area bare, that part starts black.
    const bool bare = first.kind == DRAWOP_IMAGE || !Contains(first.dest, drawn);

    if (!temp && DrawsInPlace(*target, first)) {
        if (bare) {
            Rect r = drawn;
            target->FillRectRGB(r, 0, 0, 0);
        }
        ReplayRecord(slot, target, placed);
        for (RecordIter p = at + 1; p < groupEnd;) p = ReplayGroup(slot, target, p, groupEnd, depth + 1);
        return groupEnd;
    }

    // The group is composed once on a surface with an alpha plane, then drawn by its operation.
    CSurface* scratch = GroupSurface(depth, target->Width(), target->Height());
    if (!scratch) return groupEnd;
    CSurface& group = *scratch;
    // Only the group's area is drawn back and every operation works pixel by pixel in place, so
    // only that area must start as a new surface would.
    if (bare) {
        for (int32_t y = drawn.top; y < drawn.bottom; ++y) {
            std::memset(group.Row(y) + size_t(drawn.left) * 4, 0, size_t(drawn.Width()) * 4);
            std::memset(group.AlphaPlane() + size_t(y) * size_t(group.Width()) + size_t(drawn.left), 0,
                        size_t(drawn.Width()));
        }
    }
    ReplayRecord(slot, &group, placed);
    for (RecordIter p = at + 1; p < groupEnd;) p = ReplayGroup(slot, &group, p, groupEnd, depth + 1);
    Compose(*target, temp != nullptr, group, drawn, {drawn.left, drawn.top}, first.groupOp, first.Opacity(), true);
    return groupEnd;
}

void CDrawOpLog::ReplayRecord(uint32_t slot, CSurface* temp, const DrawOpRecord& record) {
    if (record.groupOp == DRAWOP_DIRECT && !temp) {
        CSurface* target = m_pStage->SlotSurface(slot);
        if (record.kind == DRAWOP_IMAGE) {
            m_pStage->LoadSlotImage(slot, record.name);
        } else if (!target) {
            return;
        } else if (record.kind == DRAWOP_FILL) {
            target->Clear(Red(record.colour), Green(record.colour), Blue(record.colour));
        } else {
            Rect r = record.dest;
            target->FillRectRGB(r, Red(record.colour), Green(record.colour), Blue(record.colour));
        }
        return;
    }
    CSurface* target = temp ? temp : m_pStage->SlotSurface(slot);
    if (!target) return;
    // Direct records inside a group are placed at their destination rectangles.
    const Point at{record.dest.left, record.dest.top};
    if (record.kind == DRAWOP_IMAGE) {
        const auto image = m_pStage->ReadImage(record.name);
        if (image) Compose(*target, temp != nullptr, *image, record.src, at, record.groupOp, record.Opacity(), true);
        return;
    }
    // Only the part that lands on the target is made, so a damaged log's huge rectangle costs no more.
    const Rect shown = IntersectRects(record.dest, target->Bounds());
    if (IsCopy(record.groupOp)) {
        // A copied fill is its rectangle filled in place: no picture of it is made.
        Rect r = shown;
        target->FillRectRGB(r, Red(record.colour), Green(record.colour), Blue(record.colour));
        if (temp) SetAlpha(*target, shown, IsBlack(record.colour) ? 0 : 255);
        return;
    }
    // Every row of a fill is the same and these operations work row by row, so one row of it
    // is drawn down the rectangle rather than a picture of the whole made first.
    if (shown.IsEmpty()) return;
    const auto row = FillSource(record, {0, 0, shown.Width(), 1});
    if (!row) return;
    for (int32_t y = shown.top; y < shown.bottom; ++y)
        Compose(*target, temp != nullptr, *row, row->Bounds(), {shown.left, y}, record.groupOp, record.Opacity(),
                !IsBlack(record.colour));
}
