#pragma once
// The stage's log of drawing operations: per slot, the records that rebuild its
// current picture (creates, images, fills, and translated copies of other slots'
// records for transfers), kept small by dropping what opaque drawing covered.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "graphics/rect.h"

class CSurface;

enum DrawOpKind : uint32_t {
    DRAWOP_CREATE = 0,
    DRAWOP_DROP = 1,
    DRAWOP_COVERED = 2,
    DRAWOP_IMAGE = 3,
    DRAWOP_FILL = 4,
    DRAWOP_FILLRECT = 5,
};

enum DrawOpGroupOp : uint32_t {
    DRAWOP_DIRECT = 1,
    DRAWOP_TRANSITION = 6,
    DRAWOP_COPY = 7,
    DRAWOP_BLIT = 8,
    DRAWOP_BLEND = 9,
    DRAWOP_BLENDALPHA = 10,
};

// 17 little-endian 32-bit values, the same in memory and in the blob.
struct DrawOpRecord {
    uint32_t slot = 0;
    uint32_t kind = DRAWOP_CREATE;
    Rect dest;
    Rect src;
    uint32_t colour = 0xFFFFFFFF;  // 0xAABBGGRR, opacity in the top byte
    uint32_t groupOp = DRAWOP_DIRECT;
    uint32_t groupSize = 0;
    char name[16] = {};

    uint8_t Opacity() const { return uint8_t(colour >> 24); }
};
static_assert(sizeof(DrawOpRecord) == 68);

inline constexpr size_t DRAWOP_BLOB_HEADER = 16;
inline constexpr size_t DRAWOP_RECORD_SIZE = 68;
inline constexpr uint32_t DRAWOP_SLOT_COUNT = 128;

// What the log needs from the stage: slot sizes while recording, and the
// slot operations that a replay rebuilds the stage with.
class CDrawOpStage {
public:
    virtual ~CDrawOpStage() = default;
    // The surface in the slot, or null when the slot is absent.
    virtual CSurface* SlotSurface(uint32_t slot) = 0;
    // Deletes the slot, then makes a black w x h surface when both are positive.
    virtual bool RecreateSlot(uint32_t slot, int32_t w, int32_t h) = 0;
    // The stage's image-loading rules for a slot (the image becomes the slot, or is copied
    // with its alpha into a larger one).
    virtual bool LoadSlotImage(uint32_t slot, const char* name) = 0;
    // Reads an image through the image set (its message when missing); null on failure.
    virtual std::unique_ptr<CSurface> ReadImage(const char* name) = 0;
    virtual void RepaintAll() = 0;
};

class CDrawOpLog {
public:
    explicit CDrawOpLog(CDrawOpStage* stage = nullptr);
    virtual ~CDrawOpLog();
    void SetStage(CDrawOpStage* stage) { m_pStage = stage; }

    void RecordDelete(uint32_t slot);
    void RecordCreate(uint32_t slot, int32_t w, int32_t h);
    void RecordImage(uint32_t slot, const char* name, int32_t w, int32_t h);
    void RecordFill(uint32_t slot, uint8_t r, uint8_t g, uint8_t b);
    void RecordFillRect(uint32_t slot, int32_t x, int32_t y, int32_t w, int32_t h, uint8_t r, uint8_t g, uint8_t b);
    void RecordTransition(uint32_t dst, int32_t dx, int32_t dy, int32_t w, int32_t h, uint32_t src, int32_t sx,
                          int32_t sy);
    void RecordCopy(uint32_t dst, int32_t dx, int32_t dy, int32_t w, int32_t h, uint32_t src, int32_t sx, int32_t sy);
    void RecordBlit(uint32_t dst, int32_t dx, int32_t dy, int32_t w, int32_t h, uint32_t src, int32_t sx, int32_t sy);
    void RecordBlend(uint32_t dst, int32_t dx, int32_t dy, int32_t w, int32_t h, uint32_t src, int32_t sx, int32_t sy,
                     int32_t opacity);
    void RecordBlendAlpha(uint32_t dst, int32_t dx, int32_t dy, int32_t w, int32_t h, uint32_t src, int32_t sx,
                          int32_t sy, int32_t opacity);

    // The blob: 16-byte header (total, 16, n, 68) and the records grouped by slot.
    // Empty when the log is.
    std::vector<uint8_t> Serialize() const;
    // Rebuilds the log and the stage's slots from a blob; false (nothing changed) when
    // the blob is malformed.
    bool Replay(const uint8_t* blob, size_t size);
    // The records a blob holds, bounded by its size; false when it is malformed: a
    // count its size cannot hold, or a record no log writes (an unknown kind or
    // group operation, a rectangle outside any surface a slot can have).
    static bool ParseBlob(const uint8_t* blob, size_t size, std::vector<DrawOpRecord>& out);

    const std::list<DrawOpRecord>& Records() const { return m_Records; }
    std::vector<DrawOpRecord> SlotRecords(uint32_t slot) const;
    bool IsDisabled() const { return m_bDisabled != 0; }
    void Clear() { m_Records.clear(); }

private:
    using RecordIter = std::vector<DrawOpRecord>::const_iterator;

    Rect SlotBounds(uint32_t slot) const;
    void DropSlot(uint32_t slot);
    void SetCovered(uint32_t slot, const Rect& rect);
    void Compact(uint32_t slot);
    void FillWhole(uint32_t slot, int32_t w, int32_t h, uint8_t r, uint8_t g, uint8_t b);
    void AddRecord(uint32_t slot, uint32_t kind, int32_t x, int32_t y, int32_t w, int32_t h, const char* name,
                   int32_t sx, int32_t sy, uint32_t colour);
    void AddDerivedRecords(uint32_t groupOp, uint32_t dst, int32_t dx, int32_t dy, int32_t w, int32_t h, uint32_t src,
                           int32_t sx, int32_t sy, int32_t opacity);

    // Replay: draws the record (and its group) onto a surface; returns where to go on.
    RecordIter ReplayGroup(uint32_t slot, CSurface* target, RecordIter at, RecordIter end, int depth);
    void ReplayRecord(uint32_t slot, CSurface* target, const DrawOpRecord& record);
    // The surface a group at this depth is composed on, kept from one group (and load) to the next.
    CSurface* GroupSurface(int depth, int32_t w, int32_t h);

    CDrawOpStage* m_pStage;
    std::list<DrawOpRecord> m_Records;
    uint32_t m_bDisabled = 0;
    std::vector<std::unique_ptr<CSurface>> m_GroupSurfaces;
};
