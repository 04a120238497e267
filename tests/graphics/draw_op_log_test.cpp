#include "graphics/draw_op_log.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "graphics/surface.h"
#include "graphics/surface_blend.h"
#include "resources/byte_reader.h"

namespace {

// Images the stage can read: a name and how to draw it.
struct ImageRecipe {
    // Load also passes this size to the log as the size of the image.
    int w, h;
    bool alpha;
    // Shifts the colours, so that images with different seeds can be told apart.
    uint8_t seed;
};

// The pixels depend on the recipe alone, so a live stage and a replaying stage that each build the
// image get equal bytes. Sums wrap at 256: with seed 1, x = 60 gives 301, stored as 45.
std::unique_ptr<CSurface> MakeImage(const ImageRecipe& recipe) {
    auto s = std::make_unique<CSurface>();
    EXPECT_TRUE(s->Create32Bit(recipe.w, recipe.h, recipe.alpha));
    for (int y = 0; y < recipe.h; ++y) {
        for (int x = 0; x < recipe.w; ++x) {
            uint8_t* p = s->Row(y) + x * 4;
            p[0] = uint8_t(x * 5 + recipe.seed);
            p[1] = uint8_t(y * 3 + recipe.seed);
            p[2] = uint8_t((x ^ y) + recipe.seed);
        }
    }
    if (recipe.alpha) {
        EXPECT_TRUE(s->CreateAlphaPlane(recipe.w, recipe.h, true));
        // Mixes clear and partly opaque pixels: i = 0, 3, 6 give 0, i = 1 gives 41 and i = 7 gives
        // 287, stored as 31.
        for (int i = 0; i < recipe.w * recipe.h; ++i) s->AlphaPlane()[i] = uint8_t(i % 3 == 0 ? 0 : i * 41);
    }
    return s;
}

// A stage of 128 slots with the drawing rules the log is replayed against; the live
// operations below draw and record as the stage does.
class FakeStage : public CDrawOpStage {
public:
    // The log gets its stage here, before any operation, because Replay takes just the blob and
    // has to draw through this object.
    explicit FakeStage(std::map<std::string, ImageRecipe> images) : m_Images(std::move(images)) { m_Log.SetStage(this); }

    // Null stands both for an empty slot and for a number past the last slot.
    CSurface* SlotSurface(uint32_t slot) override { return slot < 128 ? m_Slots[slot].get() : nullptr; }
    // A size that is not positive empties the slot and still counts as success. The slot number is
    // not checked here, so callers must pass one below 128.
    bool RecreateSlot(uint32_t slot, int32_t w, int32_t h) override {
        m_Slots[slot].reset();
        if (w <= 0 || h <= 0) return true;
        auto s = std::make_unique<CSurface>();
        if (!s->Create32Bit(w, h, false)) return false;
        m_Slots[slot] = std::move(s);
        return true;
    }
    // An unknown name returns false before the slot is touched, so the old picture stays.
    bool LoadSlotImage(uint32_t slot, const char* name) override {
        auto image = ReadImage(name);
        if (!image) return false;
        auto& cur = m_Slots[slot];
        // A slot larger than the image in either direction keeps the larger of each size: 100x80
        // with a 64x48 image stays 100x80, while 40x10 with a 16x16 image becomes 40x16. The image
        // goes to the top left corner, and nothing of the old picture is carried over.
        if (cur && (cur->Width() > image->Width() || cur->Height() > image->Height())) {
            auto big = std::make_unique<CSurface>();
            const int w = std::max(cur->Width(), image->Width()), h = std::max(cur->Height(), image->Height());
            big->Create32Bit(w, h, image->HasAlphaFlag());
            if (image->HasAlphaFlag()) big->CreateAlphaPlane(w, h, true);
            Point p{};
            Rect r = image->Bounds();
            big->CopyWithAlpha(p, *image, r);
            cur = std::move(big);
        } else {
            cur = std::move(image);
        }
        return true;
    }
    std::unique_ptr<CSurface> ReadImage(const char* name) override {
        const auto it = m_Images.find(name);
        return it == m_Images.end() ? nullptr : MakeImage(it->second);
    }
    // Counted so that a replay can be held to exactly one repaint.
    void RepaintAll() override { ++m_nRepaints; }

    // Live operations.
    void Create(uint32_t slot, int w, int h) {
        // The deletion is reported only if the slot held something, and before the new creation.
        // Calling RecreateSlot directly bypasses the log, which some tests use to get a slot
        // without records.
        if (m_Slots[slot]) m_Log.RecordDelete(slot);
        RecreateSlot(slot, w, h);
        m_Log.RecordCreate(slot, w, h);
    }
    void Load(uint32_t slot, const char* name) {
        // Must be read before the load, which fills the slot and would make every load look like a
        // replacement.
        const bool had = m_Slots[slot] != nullptr;
        // A failed assertion returns from this function, so an image that did not load is never
        // recorded.
        ASSERT_TRUE(LoadSlotImage(slot, name));
        if (had) m_Log.RecordDelete(slot);
        const auto recipe = m_Images.at(name);
        m_Log.RecordImage(slot, name, recipe.w, recipe.h);
    }
    void Fill(uint32_t slot, uint8_t r, uint8_t g, uint8_t b) {
        m_Slots[slot]->Clear(r, g, b);
        m_Log.RecordFill(slot, r, g, b);
    }
    void FillRect(uint32_t slot, int x, int y, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
        // Right and bottom edges are exclusive: x = 10 with w = 50 covers columns 10 to 59.
        Rect rect{x, y, x + w, y + h};
        m_Slots[slot]->FillRectRGB(rect, r, g, b);
        m_Log.RecordFillRect(slot, x, y, w, h, r, g, b);
    }
    // The source comes first here but the destination comes first in the log's call. The log is
    // given the unclipped rectangle and has to cut it itself.
    void Copy(uint32_t src, int x, int y, int w, int h, uint32_t dst, int dx, int dy) {
        Point p{dx, dy};
        Rect r{x, y, x + w, y + h};
        m_Slots[dst]->Copy(p, *m_Slots[src], r);
        m_Log.RecordCopy(dst, dx, dy, w, h, src, x, y);
    }
    void Blit(uint32_t src, int x, int y, int w, int h, uint32_t dst, int dx, int dy) {
        m_Slots[dst]->DrawTransparent({dx, dy}, *m_Slots[src], {x, y, x + w, y + h});
        m_Log.RecordBlit(dst, dx, dy, w, h, src, x, y);
    }
    void Blend(uint32_t src, int x, int y, int w, int h, uint32_t dst, int dx, int dy, uint8_t o) {
        Point p{dx, dy};
        Rect r{x, y, x + w, y + h};
        BlendSurface(*m_Slots[dst], p, *m_Slots[src], r, o);
        // Taken from p and r after the blend rather than from the arguments, so any adjustment the
        // call makes to them reaches the record.
        m_Log.RecordBlend(dst, p.x, p.y, r.Width(), r.Height(), src, r.left, r.top, o);
    }

    CDrawOpLog m_Log;
    // Each slot owns its surface, and a null pointer is an empty slot.
    std::unique_ptr<CSurface> m_Slots[128];
    std::map<std::string, ImageRecipe> m_Images;
    int m_nRepaints = 0;
};

std::vector<DrawOpRecord> Of(const FakeStage& s, uint32_t slot) { return s.m_Log.SlotRecords(slot); }

TEST(DrawOpLog, AFillOverACreatedSlotLeavesCreateAndTheFill) {
    FakeStage stage({});
    stage.Create(3, 800, 600);
    stage.Fill(3, 255, 0, 0);
    const auto r = Of(stage, 3);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].kind, DRAWOP_CREATE);
    EXPECT_EQ(r[0].dest, (Rect{0, 0, 800, 600}));
    EXPECT_EQ(r[1].kind, DRAWOP_FILL);
    // Red sits in the lowest byte and the opacity in the highest, so opaque red is 0xFF0000FF and
    // opaque black 0xFF000000.
    EXPECT_EQ(r[1].colour, 0xFF0000FFu);
}

TEST(DrawOpLog, AWholeCopyOfAnImageSlotBecomesOneGroupAndDropsWhatItCovers) {
    FakeStage stage({{"BG01.kkp", {800, 600, false, 1}}});
    stage.Create(0, 800, 600);
    stage.FillRect(0, 10, 10, 50, 50, 1, 2, 3);
    stage.Create(3, 800, 600);
    // The image is opaque and as large as its slot, so it hides everything below it and is the one
    // record the copy has to bring along.
    stage.Load(3, "BG01.kkp");
    stage.Copy(3, 0, 0, 800, 600, 0, 0, 0);
    const auto r = Of(stage, 0);
    // The small box drawn into slot 0 is gone because the copy covers the whole slot.
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].kind, DRAWOP_CREATE);
    EXPECT_EQ(r[1].kind, DRAWOP_IMAGE);
    EXPECT_EQ(r[1].groupOp, DRAWOP_COPY);
    EXPECT_EQ(r[1].groupSize, 1u);
    EXPECT_STREQ(r[1].name, "BG01.kkp");
}

TEST(DrawOpLog, ImageIntoALargerSlotRecordsABlackFillUnderIt) {
    FakeStage stage({{"small", {64, 48, true, 9}}});
    stage.Create(2, 100, 80);
    stage.Load(2, "small");
    const auto r = Of(stage, 2);
    ASSERT_EQ(r.size(), 3u);
    // The creation keeps the slot's 100x80 and does not shrink to the image, matching what
    // LoadSlotImage does to the surface.
    EXPECT_EQ(r[0].dest, (Rect{0, 0, 100, 80}));
    EXPECT_EQ(r[1].kind, DRAWOP_FILL);
    EXPECT_EQ(r[1].colour, 0xFF000000u);
    EXPECT_EQ(r[2].kind, DRAWOP_IMAGE);
    EXPECT_EQ(r[2].dest, (Rect{0, 0, 64, 48}));
}

TEST(DrawOpLog, BlendOpacitiesMultiply) {
    FakeStage stage({{"a", {40, 40, false, 3}}});
    for (uint32_t s : {1u, 2u, 3u}) stage.Create(s, 40, 40);
    stage.Load(1, "a");
    stage.Blend(1, 0, 0, 40, 40, 2, 0, 0, 128);
    auto two = Of(stage, 2);
    ASSERT_EQ(two.back().kind, DRAWOP_IMAGE);
    EXPECT_EQ(two.back().Opacity(), 128);
    EXPECT_EQ(two.back().groupOp, DRAWOP_BLEND);
    stage.Blend(2, 0, 0, 40, 40, 3, 0, 0, 128);
    const auto three = Of(stage, 3);
    ASSERT_EQ(three.back().kind, DRAWOP_IMAGE);
    // 128 x 128 is 16384, which gives 64 whether it is divided by 255 or by 256 and rounded down.
    EXPECT_EQ(three.back().Opacity(), 64);
    // Slot 2's own black fill under the blended image comes along at 128.
    EXPECT_EQ(three[three.size() - 2].kind, DRAWOP_FILL);
    EXPECT_EQ(three[three.size() - 2].Opacity(), 128);
}

TEST(DrawOpLog, ACopyPartlyOutsideRecordsOnlyTheOverlap) {
    FakeStage stage({{"a", {50, 40, false, 3}}});
    stage.Create(1, 50, 40);
    stage.Load(1, "a");
    stage.Create(2, 30, 30);
    stage.Copy(1, 40, -5, 20, 20, 2, 25, 0);  // source x 40..50 and y 0..15 exist; dest 25..30
    const auto r = Of(stage, 2);
    ASSERT_EQ(r.back().kind, DRAWOP_IMAGE);
    // The destination has room for 5 of the columns, so the source narrows to 40..45. The 5 rows
    // above the source are missing, so drawing starts at row 5 and ends at row 20, taking source
    // rows 0..15.
    EXPECT_EQ(r.back().dest, (Rect{25, 5, 30, 20}));
    EXPECT_EQ(r.back().src, (Rect{40, 0, 45, 15}));
}

TEST(DrawOpLog, ATranslucentBlitCoversNothing) {
    FakeStage stage({{"sprite", {20, 20, true, 50}}, {"bg", {40, 40, false, 1}}});
    stage.Create(5, 40, 40);
    stage.Load(5, "bg");
    stage.Create(6, 20, 20);
    stage.Load(6, "sprite");
    stage.Create(7, 40, 40);
    // The sprite has clear pixels, so the background shows through it and its record may not be
    // dropped.
    stage.Blit(6, 0, 0, 20, 20, 5, 10, 10);
    stage.Copy(5, 0, 0, 40, 40, 7, 0, 0);
    // Slot 7 holds the background group and the sprite's records; the background must stay.
    const auto r = Of(stage, 7);
    const auto bg = std::count_if(r.begin(), r.end(), [](const DrawOpRecord& x) { return std::string(x.name) == "bg"; });
    EXPECT_EQ(bg, 1);
}

TEST(DrawOpLog, BlobsHoldTheRecordsBySlotAndReadBackBounded) {
    FakeStage stage({{"img", {10, 10, false, 1}}});
    EXPECT_TRUE(stage.m_Log.Serialize().empty());
    stage.Create(9, 10, 10);
    stage.Create(4, 10, 10);
    stage.Load(9, "img");
    const auto blob = stage.m_Log.Serialize();
    const size_t n = stage.m_Log.Records().size();
    // A header of 16 bytes is followed by records of 68 bytes. The header holds the total size,
    // the offset of the first record, the count and the record size, as the next checks read them.
    ASSERT_EQ(blob.size(), 16 + 68 * n);
    EXPECT_EQ(ReadLe32(&blob[0]), blob.size());
    EXPECT_EQ(ReadLe32(&blob[4]), 16u);
    EXPECT_EQ(ReadLe32(&blob[8]), n);
    EXPECT_EQ(ReadLe32(&blob[12]), 68u);
    // A record begins with its slot number. Slot 9 was created first, so the order in the blob is
    // by slot and not by time.
    EXPECT_EQ(ReadLe32(&blob[16]), 4u) << "slot 4 comes first";

    std::vector<DrawOpRecord> records;
    EXPECT_TRUE(CDrawOpLog::ParseBlob(blob.data(), blob.size(), records));
    EXPECT_EQ(records.size(), n);
    // A count the size cannot hold, and short blobs, are refused.
    auto big = blob;
    // One record more would need 68 bytes that the blob does not have.
    WriteLe32(&big[8], uint32_t(n + 1));
    EXPECT_FALSE(CDrawOpLog::ParseBlob(big.data(), big.size(), records));
    WriteLe32(&big[8], 0xFFFFFFFFu);
    EXPECT_FALSE(CDrawOpLog::ParseBlob(big.data(), big.size(), records));
    // One byte short of the header.
    EXPECT_FALSE(CDrawOpLog::ParseBlob(blob.data(), 15, records));
    // Unterminated names stop at 15 characters; records of slots beyond 127 are left out.
    auto odd = blob;
    // The name takes the last 16 bytes of a record, from byte 52. Filling all of them leaves no
    // terminator.
    std::memset(&odd[16 + 52], 'x', 16);
    // Changes the slot number of the second record, so the first one, with the long name, is still
    // records[0].
    WriteLe32(&odd[16 + 68], 128);
    ASSERT_TRUE(CDrawOpLog::ParseBlob(odd.data(), odd.size(), records));
    EXPECT_EQ(records.size(), n - 1);
    EXPECT_EQ(std::strlen(records[0].name), 15u);
}

TEST(DrawOpLog, ABlobWithARecordNoLogWritesIsRefusedAndChangesNothing) {
    FakeStage live({{"img", {10, 10, false, 1}}});
    live.Create(4, 30, 20);
    live.Load(9, "img");
    live.FillRect(4, 5, 5, 10, 10, 200, 10, 10);
    const auto blob = live.m_Log.Serialize();
    const size_t last = 16 + 68 * (live.m_Log.Records().size() - 1);
    // Fields of the last record: kind 1, destination 2..5, source 6..9, group operation 11.
    struct Case { const char* what; size_t field; uint32_t value; };
    const Case cases[] = {
        {"an unknown kind", 1, 6},
        {"a kind near 4 G", 1, 0xFFFFFFF0u},
        {"a group operation that does not occur", 11, 3},
        {"no group operation", 11, 0},
        {"a destination left of every slot", 2, uint32_t(-5)},
        {"a destination far below every slot", 5, 1u << 20},
        {"a destination whose left lies past its right", 2, 12},
        {"a source far right of every image", 8, 0x40000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto bad = blob;
        WriteLe32(&bad[last + 4 * c.field], c.value);
        std::vector<DrawOpRecord> records;
        EXPECT_FALSE(CDrawOpLog::ParseBlob(bad.data(), bad.size(), records));
        EXPECT_TRUE(records.empty());
        FakeStage loaded({{"img", {10, 10, false, 1}}});
        loaded.Create(2, 8, 8);
        EXPECT_FALSE(loaded.m_Log.Replay(bad.data(), bad.size()));
        EXPECT_TRUE(loaded.m_Slots[2] && !loaded.m_Slots[4]) << "the stage is as it was";
        EXPECT_EQ(loaded.m_Log.Records().size(), 2u);
        EXPECT_EQ(loaded.m_nRepaints, 0);
    }
}

void ExpectReplayMatchesOn(FakeStage& live, FakeStage& loaded, std::initializer_list<uint32_t> slots);

TEST(DrawOpLog, AGroupCopiedInPartKeepsASizePastTheLogAndStillLoads) {
    // Slot 6 holds slot 5's copy as a group of three; part of slot 6 copied on
    // into slot 7 carries that group's first record, with its size, to the log's end.
    FakeStage live({});
    live.Create(5, 40, 40);
    live.FillRect(5, 0, 0, 10, 10, 250, 0, 0);
    live.FillRect(5, 20, 20, 10, 10, 0, 250, 0);
    live.Create(6, 60, 60);
    live.FillRect(6, 50, 50, 5, 5, 0, 0, 250);
    live.Copy(5, 0, 0, 40, 40, 6, 0, 0);
    live.Create(7, 40, 40);
    live.Copy(6, 30, 30, 30, 30, 7, 0, 0);
    const auto blob = live.m_Log.Serialize();
    const size_t n = ReadLe32(&blob[8]);
    const size_t lastSize = ReadLe32(&blob[16 + 68 * (n - 1) + 48]);
    ASSERT_GT(lastSize, 1u) << "the last record starts a group reaching past the log";
    FakeStage loaded({});
    ExpectReplayMatchesOn(live, loaded, {5, 6, 7});
}

// Expects a loaded stage that has not replayed yet, since the repaint count must come out as 1.
// The records are compared before the pixels, because equal pixels alone would not show that a
// later save still works.
void ExpectReplayMatchesOn(FakeStage& live, FakeStage& loaded, std::initializer_list<uint32_t> slots) {
    const auto blob = live.m_Log.Serialize();
    ASSERT_TRUE(loaded.m_Log.Replay(blob.data(), blob.size()));
    EXPECT_EQ(loaded.m_nRepaints, 1);
    EXPECT_EQ(loaded.m_Log.Serialize(), blob) << "saving right after a replay writes the same records";
    for (uint32_t slot : slots) {
        SCOPED_TRACE(slot);
        // Checked before the dereference below, so a slot the replay failed to make ends the check
        // instead of crashing it.
        ASSERT_TRUE(loaded.m_Slots[slot]);
        const CSurface& a = *live.m_Slots[slot];
        const CSurface& b = *loaded.m_Slots[slot];
        ASSERT_EQ(a.Width(), b.Width());
        ASSERT_EQ(a.Height(), b.Height());
        for (int y = 0; y < a.Height(); ++y) {
            for (int x = 0; x < a.Width(); ++x) {
                // Compares the three colour bytes; the fourth byte of a pixel takes no part.
                for (int c = 0; c < 3; ++c) {
                    ASSERT_EQ(a.Row(y)[x * 4 + c], b.Row(y)[x * 4 + c]) << x << "," << y << " channel " << c;
                }
            }
        }
    }
}

// Replaying what a stage recorded rebuilds the same pixels, both in a fresh stage and in
// one whose slots of the same sizes already show another picture (a load during a game).
void ExpectReplayMatches(FakeStage& live, std::initializer_list<uint32_t> slots) {
    {
        // The block ends this trace and this stage before the second case begins.
        SCOPED_TRACE("fresh stage");
        FakeStage loaded(live.m_Images);
        ExpectReplayMatchesOn(live, loaded, slots);
    }
    SCOPED_TRACE("stage showing another picture");
    FakeStage loaded(live.m_Images);
    for (uint32_t slot = 0; slot < 128; ++slot) {
        const CSurface* s = live.m_Slots[slot].get();
        if (!s) continue;
        // Goes around the log, so the loaded stage has old pixels but no records of them.
        loaded.RecreateSlot(slot, s->Width(), s->Height());
        // The value changes from row to row, so old pixels that survive the replay show up as a
        // mismatch.
        for (int y = 0; y < s->Height(); ++y) std::memset(loaded.m_Slots[slot]->Row(y), 0x5A + y, size_t(s->Width()) * 4);
    }
    ExpectReplayMatchesOn(live, loaded, slots);
}

TEST(DrawOpLog, ReplayRebuildsTheLivePicture) {
    const std::map<std::string, ImageRecipe> images = {
        {"bg", {64, 48, false, 1}}, {"sprite", {20, 30, true, 90}}, {"small", {16, 16, false, 7}}};
    {
        SCOPED_TRACE("fills and copies");
        FakeStage live(images);
        live.Create(0, 64, 48);
        live.Create(1, 64, 48);
        live.Load(1, "bg");
        live.FillRect(1, 5, 5, 10, 10, 200, 100, 50);
        live.Copy(1, 0, 0, 64, 48, 0, 0, 0);
        // Cut on both sides: source columns 30..64 exist and the first 3 fall left of the slot,
        // leaving 33..64 drawn at 0..31. Rows 20..48 land at 2..30.
        live.Copy(1, 30, 20, 40, 40, 0, -3, 2);
        ExpectReplayMatches(live, {0, 1});
    }
    {
        SCOPED_TRACE("sprite blitted and blended");
        FakeStage live(images);
        live.Create(0, 64, 48);
        live.Load(0, "bg");
        live.Create(2, 20, 30);
        live.Load(2, "sprite");
        live.Create(3, 64, 48);
        live.Copy(0, 0, 0, 64, 48, 3, 0, 0);
        live.Blit(2, 0, 0, 20, 30, 3, 30, 10);
        // The blended corner reaches column 32 and the sprite starts at column 30, so they overlap
        // and a replay in the wrong order changes pixels.
        live.Blend(0, 0, 0, 32, 24, 3, 0, 0, 100);
        ExpectReplayMatches(live, {0, 2, 3});
    }
    {
        // The fill travels with the copy; the source slot changes afterwards.
        SCOPED_TRACE("rectangle fill copied to another slot");
        FakeStage live(images);
        live.Create(6, 32, 32);
        live.FillRect(6, 4, 6, 12, 10, 30, 160, 90);
        live.Create(7, 32, 32);
        live.Copy(6, 0, 0, 32, 32, 7, 0, 0);
        live.Fill(6, 0, 0, 0);
        ExpectReplayMatches(live, {6, 7});
    }
    {
        SCOPED_TRACE("image smaller than its slot, then copied on");
        FakeStage live(images);
        live.Create(4, 40, 40);
        live.Fill(4, 0, 0, 255);
        // The load replaces the surface, so the blue fill must not reappear around the 16x16
        // image, neither here nor in the copy.
        live.Load(4, "small");
        live.Create(5, 40, 40);
        live.Fill(5, 10, 20, 30);
        live.Copy(4, 0, 0, 40, 40, 5, 0, 0);
        ExpectReplayMatches(live, {4, 5});
    }
    {
        // A picture composed off screen and copied whole onto the shown slot: fills, boxes
        // and a translucent layer, or an image with a sprite blitted on it.
        SCOPED_TRACE("composed picture copied onto the shown slot");
        FakeStage live(images);
        live.Create(0, 64, 48);
        live.Create(5, 64, 48);
        live.Create(6, 32, 48);
        live.Fill(5, 40, 80, 120);
        live.Fill(6, 200, 150, 100);
        // Neighbouring boxes overlap by 2 columns and 2 rows, so their order is visible. The red
        // values are 0, 60, 120 and 180.
        for (int i = 0; i < 4; ++i) live.FillRect(5, i * 12, i * 8, 14, 10, uint8_t(i * 60), 60, 90);
        live.Blend(6, 0, 0, 32, 48, 5, 16, 0, 160);
        live.Copy(5, 0, 0, 64, 48, 0, 0, 0);
        live.Create(8, 64, 48);
        live.Load(8, "bg");
        live.Create(9, 20, 30);
        live.Load(9, "sprite");
        live.Blit(9, 0, 0, 20, 30, 8, 10, 5);
        live.Create(10, 64, 48);
        live.Copy(8, 0, 0, 64, 48, 10, 0, 0);
        ExpectReplayMatches(live, {0, 5, 6, 8, 10});
    }
    {
        // The start-up slot has no records of its own, so the copy's first record is the
        // first box alone; the second box still travels with it.
        SCOPED_TRACE("boxes on the start-up slot copied together");
        FakeStage live(images);
        // Bypasses Create, so the log hears nothing of this slot until the first box.
        live.RecreateSlot(0, 800, 600);
        live.FillRect(0, 5, 5, 10, 10, 220, 0, 0);
        live.FillRect(0, 20, 20, 10, 10, 0, 220, 0);
        live.Create(3, 64, 48);
        live.Copy(0, 0, 0, 64, 48, 3, 0, 0);
        // A translucent group drawn before it leaves its own picture on the replay's scratch surface.
        live.Create(4, 64, 48);
        live.Fill(4, 90, 90, 90);
        live.FillRect(4, 0, 0, 8, 8, 1, 2, 3);
        live.Create(2, 64, 48);
        live.Blend(4, 0, 0, 64, 48, 2, 0, 0, 100);
        live.Create(11, 64, 48);
        // Records are stored by slot, so the translucent group of slot 2 comes before this one in
        // the blob.
        live.Blend(0, 0, 0, 64, 48, 11, 0, 0, 128);
        ExpectReplayMatches(live, {0, 2, 3, 11});
    }
}

TEST(DrawOpLog, ReplayMakesExactlyTheCreatedSlotsPlusTheStartUpPair) {
    FakeStage live({});
    live.Create(7, 10, 10);
    live.Create(0, 10, 10);
    const auto blob = live.m_Log.Serialize();
    FakeStage loaded({});
    // Slot 50 has no record in the blob, so the replay has to remove it.
    loaded.RecreateSlot(50, 4, 4);
    ASSERT_TRUE(loaded.m_Log.Replay(blob.data(), blob.size()));
    for (uint32_t i = 0; i < 128; ++i) {
        EXPECT_EQ(loaded.m_Slots[i] != nullptr, i == 0 || i == 1 || i == 7) << i;
    }
    // Slot 0 was recorded and keeps its recorded size, while slot 1 has no record and gets the
    // start-up size.
    EXPECT_EQ(loaded.m_Slots[0]->Width(), 10);
    EXPECT_EQ(loaded.m_Slots[1]->Width(), 800);
    EXPECT_EQ(loaded.m_Log.Records().size(), live.m_Log.Records().size());
    EXPECT_FALSE(loaded.m_Log.IsDisabled());
}

}  // namespace
