#include <cstring>

#include "graphics/draw_op_log.h"
#include "graphics/surface.h"
#include "resources/byte_reader.h"

namespace {

// Every rectangle a log writes lies inside the surface of its slot (or of its image).
bool InsideSomeSurface(const Rect& r) {
    return r.left >= 0 && r.left <= r.right && r.right <= SURFACE_MAX_SIDE && r.top >= 0 && r.top <= r.bottom &&
           r.bottom <= SURFACE_MAX_SIDE;
}

bool IsGroupOp(uint32_t op) {
    switch (op) {
        case DRAWOP_DIRECT:
        case DRAWOP_TRANSITION:
        case DRAWOP_COPY:
        case DRAWOP_BLIT:
        case DRAWOP_BLEND:
        case DRAWOP_BLENDALPHA: return true;
        default: return false;
    }
}

// A record that no log writes: the slot it came from is damaged. A group's
// size is not judged: a group whose later records were covered keeps its
// size, which can then reach past the log.
bool CouldBeWritten(const DrawOpRecord& r) {
    return r.kind <= DRAWOP_FILLRECT && IsGroupOp(r.groupOp) && InsideSomeSurface(r.dest) && InsideSomeSurface(r.src);
}

// Thirteen 32-bit values fill bytes 0 to 51 and the name bytes 52 to 67, which makes the 68 of
// DRAWOP_RECORD_SIZE.
void PutRecord(uint8_t* p, const DrawOpRecord& r) {
    const uint32_t v[13] = {r.slot,         r.kind,          uint32_t(r.dest.left), uint32_t(r.dest.top),
                            uint32_t(r.dest.right), uint32_t(r.dest.bottom), uint32_t(r.src.left), uint32_t(r.src.top),
                            uint32_t(r.src.right),  uint32_t(r.src.bottom),  r.colour,  r.groupOp, r.groupSize};
    for (int i = 0; i < 13; ++i) WriteLe32(p + i * 4, v[i]);
    std::memcpy(p + 52, r.name, 16);
}

DrawOpRecord GetRecord(const uint8_t* p) {
    DrawOpRecord r;
    auto at = [p](int i) { return ReadLe32(p + i * 4); };
    // The cast brings back negative coordinates, which were stored as unsigned values.
    auto sat = [&](int i) { return int32_t(at(i)); };
    r.slot = at(0);
    r.kind = at(1);
    r.dest = {sat(2), sat(3), sat(4), sat(5)};
    r.src = {sat(6), sat(7), sat(8), sat(9)};
    r.colour = at(10);
    r.groupOp = at(11);
    r.groupSize = at(12);
    std::memcpy(r.name, p + 52, 16);
    r.name[15] = 0;  // a name without its terminator stops at 15 characters
    return r;
}

}  // namespace

// Order within a slot is kept, since later records draw over earlier ones and a group's members
// follow its first record.
static std::vector<DrawOpRecord> SortedBySlot(const std::list<DrawOpRecord>& records) {
    std::vector<DrawOpRecord> out;
    for (uint32_t slot = 0; slot < DRAWOP_SLOT_COUNT; ++slot) {
        for (const auto& r : records) {
            if (r.slot == slot) out.push_back(r);
        }
    }
    return out;
}

std::vector<uint8_t> CDrawOpLog::Serialize() const {
    const auto records = SortedBySlot(m_Records);
    // An empty log gives no bytes at all rather than a header with a count of 0.
    if (records.empty()) return {};
    std::vector<uint8_t> blob(DRAWOP_BLOB_HEADER + DRAWOP_RECORD_SIZE * records.size(), 0);
    WriteLe32(&blob[0], uint32_t(blob.size()));
    WriteLe32(&blob[4], uint32_t(DRAWOP_BLOB_HEADER));
    WriteLe32(&blob[8], uint32_t(records.size()));
    WriteLe32(&blob[12], uint32_t(DRAWOP_RECORD_SIZE));
    for (size_t i = 0; i < records.size(); ++i) PutRecord(&blob[DRAWOP_BLOB_HEADER + i * DRAWOP_RECORD_SIZE], records[i]);
    return blob;
}

bool CDrawOpLog::ParseBlob(const uint8_t* blob, size_t size, std::vector<DrawOpRecord>& out) {
    out.clear();
    if (!blob || size < DRAWOP_BLOB_HEADER) return false;
    // The count is the only header field read; it must fit in what the blob holds.
    const uint32_t n = ReadLe32(blob + 8);
    if (n > (size - DRAWOP_BLOB_HEADER) / DRAWOP_RECORD_SIZE) return false;
    out.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        const DrawOpRecord r = GetRecord(blob + DRAWOP_BLOB_HEADER + size_t(i) * DRAWOP_RECORD_SIZE);
        if (!CouldBeWritten(r)) {
            out.clear();
            return false;
        }
        if (r.slot < DRAWOP_SLOT_COUNT) out.push_back(r);
    }
    return true;
}
