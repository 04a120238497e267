/*
 * Checks the two frame decoders against hand-built byte streams and against frames made by the
 * writer. Small helpers turn pixels and counts into a stream; Full or Delta then runs the matching
 * decoder on a single row prefilled with OLD and returns it, so a pixel left alone can be told
 * from a written one. Table cases compare that row with the expected one. Larger tests call the
 * decoders directly on 800 by 600 buffers, and the last one takes two pictures through encoder and
 * decoder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/kan_decode.h"
#include "tools/anims/kan_writer.h"

namespace {

constexpr uint32_t GUARD = 0xDEADBEEF;
// The three bytes of each colour differ, so a swapped or dropped byte changes the result.
constexpr uint32_t A = 0x112233, B = 0x445566, C = 0x778899, OLD = 0x00ABCDEF;

// Emits pixel codes only. Where two equal pixels meet, the decoder reads a count next, so the
// caller has to add it with Count.
std::vector<uint8_t> Pixels(std::initializer_list<uint32_t> ps) {
    std::vector<uint8_t> out;
    for (uint32_t p : ps) AppendKanPixel(out, p);
    return out;
}

std::vector<uint8_t> Cat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<uint8_t> Count(uint32_t c) {
    std::vector<uint8_t> out;
    AppendKanCount(out, c);
    return out;
}

// Decodes into a w-pixel row filled with OLD, with a guard pixel after it that must survive.
std::vector<uint32_t> Full(const std::vector<uint8_t>& data, int w) {
    std::vector<uint32_t> out(size_t(w) + 1, OLD);
    out.back() = GUARD;
    DecodeKanFullFrame(out.data(), data.data(), data.size(), w, 1);
    EXPECT_EQ(out.back(), GUARD) << "written past the frame";
    out.pop_back();
    return out;
}

// A delta frame placed at `offset` of a file of `fileSize` bytes.
std::vector<uint32_t> Delta(const std::vector<uint8_t>& frame, int w, size_t offset = 0, size_t fileSize = 0) {
    // With the default fileSize of 0 the file ends exactly where the frame does; a larger value
    // leaves zero bytes behind it.
    std::vector<uint8_t> file(std::max(fileSize, offset + frame.size()), 0);
    std::memcpy(file.data() + offset, frame.data(), frame.size());
    std::vector<uint32_t> out(size_t(w) + 1, OLD);
    out.back() = GUARD;
    DecodeKanDeltaFrame(out.data(), file.data(), file.size(), offset, w, 1);
    EXPECT_EQ(out.back(), GUARD) << "written past the frame";
    out.pop_back();
    return out;
}

struct FullCase {
    const char* what;
    std::vector<uint8_t> data;
    int w;
    std::vector<uint32_t> want;
};

TEST(KanFullFrame, RunsCountsAndTheFrameEnd) {
    // A count follows two equal pixels and gives the length of the whole run, those two included,
    // so it adds count - 2 copies and nothing below 3. In the case of a run's copy, A A 3 gives
    // three A, the next A equals the last copy and so opens a new run, and its count of 3 adds a
    // fifth A before B.
    const FullCase cases[] = {
        {"no runs", Pixels({A, B, C}), 3, {A, B, C}},
        {"a count of 2 adds nothing", Cat(Pixels({A, A}), Cat(Count(2), Pixels({B}))), 4, {A, A, B, OLD}},
        {"a count of 3 adds one copy", Cat(Pixels({A, A}), Cat(Count(3), Pixels({B}))), 4, {A, A, A, B}},
        {"counts of 0 and 1 add nothing", Cat(Pixels({A, A}), Cat(Count(0), Cat(Pixels({B, B}), Count(1)))), 5,
         {A, A, B, B, OLD}},
        {"no count after the frame's last pixel", Pixels({C, B, B}), 3, {C, B, B}},
        {"copies past the frame are not written", Cat(Pixels({A, A}), Count(1000)), 4, {A, A, A, A}},
        {"the first pixel starts no run", Cat(Pixels({OLD, B}), Pixels({C})), 3, {OLD, B, C}},
        {"a run's copy counts as the pixel before", Cat(Pixels({A, A}), Cat(Count(3), Cat(Pixels({A}), Cat(Count(3), Pixels({B}))))), 6, {A, A, A, A, A, B}},
        {"a stream that ends early leaves the rest", Pixels({A, B}), 4, {A, B, OLD, OLD}},
        {"a stream that ends after a short run leaves the rest", Cat(Pixels({A, A}), Count(3)), 20, [] {
             std::vector<uint32_t> v(20, OLD);
             std::fill(v.begin(), v.begin() + 3, A);
             return v;
         }()},
        {"a pixel cut short is not written", {0x11, 0x22}, 2, {OLD, OLD}},
        {"a run count cut short ends the frame", Cat(Pixels({A, A}), {0x80}), 4, {A, A, OLD, OLD}},
        {"a two-byte count", Cat(Pixels({A, A}), Count(0x80)), 0x90, [] {
             // 0x80 pixels of the 0x90 are A, which leaves the last 16 at OLD.
             std::vector<uint32_t> v(0x90, OLD);
             std::fill(v.begin(), v.begin() + 0x80, A);
             return v;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Full(c.data, c.w), c.want);
    }
}

TEST(KanFullFrame, CountCodingsAtTheirEdges) {
    // Up to 0x7F a count is one byte. From 0x80 to 0x7FFE it is two, high byte first with the top
    // bit set: 0x7FFE becomes FF FE. FF FF is thereby free to announce a 32-bit little-endian
    // count, which is why 0x7FFF itself needs the long form. 480000 is 0x00075300, stored as 00 53
    // 07 00.
    const std::pair<uint32_t, std::vector<uint8_t>> cases[] = {
        {0x7F, {0x7F}},
        {0x80, {0x80, 0x80}},
        {0x7FFE, {0xFF, 0xFE}},
        {0x7FFF, {0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00}},
        {480000, {0xFF, 0xFF, 0x00, 0x53, 0x07, 0x00}},
    };
    for (const auto& [count, bytes] : cases) {
        SCOPED_TRACE(count);
        EXPECT_EQ(Count(count), bytes);
        // The count includes the two A pixels, so B lands at index count and needs one more place:
        // for 0x7F there are 127 A and B is pixel 127.
        const int w = int(count) + 1;
        const auto got = Full(Cat(Cat(Pixels({A, A}), bytes), Pixels({B})), w);
        EXPECT_EQ(std::count(got.begin(), got.end(), A), std::max<ptrdiff_t>(count, 2));
        EXPECT_EQ(got.back(), B);
    }
}

TEST(KanFullFrame, AWholePictureOfOneColourIsTwoPixelsAndOneCount) {
    const auto data = Cat(Pixels({C, C}), Count(480000));
    // Two pixels of 3 bytes each plus the 6-byte long form of the count.
    EXPECT_EQ(data.size(), 12u);
    std::vector<uint32_t> out(480000, OLD);
    DecodeKanFullFrame(out.data(), data.data(), data.size(), 800, 600);
    EXPECT_EQ(std::count(out.begin(), out.end(), C), 480000);
}

// A delta frame has two streams: control holds alternating copy and skip lengths, starting with a
// copy, and pixels feeds the copy spans only.
struct DeltaCase {
    const char* what;
    std::vector<uint8_t> control, pixels;
    int w;
    std::vector<uint32_t> want;
};

TEST(KanDeltaFrame, CopyAndSkipSpans) {
    // Run state outlives a span. With control 3, 1, 2 and pixels A A 4 B, the first span takes
    // three A of the run, one pixel is skipped, and the next span takes the fourth A and then B. A
    // count that directly follows a span's last pixel still belongs to that run, so A A 3 leaves
    // one A for the span after the skip.
    const DeltaCase cases[] = {
        {"copy, skip, copy", Cat(Count(1), Cat(Count(2), Count(1))), Pixels({A, B}), 4, {A, OLD, OLD, B}},
        {"a copy of 0 starts with a skip", Cat(Count(0), Cat(Count(2), Count(2))), Pixels({A, B}), 4, {OLD, OLD, A, B}},
        {"a run continues into the next copy span", Cat(Count(3), Cat(Count(1), Count(2))),
         Cat(Pixels({A, A}), Cat(Count(4), Pixels({B}))), 6, {A, A, A, OLD, A, B}},
        {"a run count is read after a span's last pixel", Cat(Count(2), Cat(Count(1), Count(2))),
         Cat(Pixels({A, A}), Cat(Count(3), Pixels({B}))), 5, {A, A, OLD, A, B}},
        {"the first stream pixel starts no run, whatever the buffer holds", Count(2), Pixels({OLD, A}), 2, {OLD, A}},
        {"a copy past the frame is clamped", Count(200), Pixels({A, B, C}), 3, {A, B, C}},
        {"a skip past the frame is clamped", Cat(Count(1), Cat(Count(0x7FFF), Count(5))), Pixels({A, B}), 3, {A, OLD, OLD}},
        {"a control stream that ends early leaves the rest", Count(1), Pixels({A, B}), 3, {A, OLD, OLD}},
        {"a pixel stream that ends early leaves the rest", Count(3), Pixels({A}), 3, {A, OLD, OLD}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Delta(MakeKanDelta(c.control, c.pixels), c.w), c.want);
    }
}

TEST(KanDeltaFrame, AWholeSkipLeavesTheBufferAsItWas) {
    // The copy of 0 is needed because the control stream has to begin with a copy length.
    const auto frame = MakeKanDelta(Cat(Count(0), Count(480000)), {});
    std::vector<uint32_t> out(480000, OLD);
    DecodeKanDeltaFrame(out.data(), frame.data(), frame.size(), 0, 800, 600);
    EXPECT_EQ(std::count(out.begin(), out.end(), OLD), 480000);
}

TEST(KanDeltaFrame, ThePixelStreamMaySitAnywhereInsideTheFile) {
    // Pixels at offset 4 of the file, the frame's data at 64: the offset wraps round to before it.
    const auto control = Count(2);
    std::vector<uint8_t> file(80, 0);
    const auto pixels = Pixels({A, B});
    std::memcpy(file.data() + 4, pixels.data(), pixels.size());
    // The offset word counts from the start of the frame's data, in 32-bit arithmetic: 4 - 64 is
    // 0xFFFFFFC4, and adding 64 wraps to 4. The control stream follows the word, at 68.
    const uint32_t rel = uint32_t(4 - 64);
    std::memcpy(file.data() + 64, &rel, 4);
    std::memcpy(file.data() + 68, control.data(), control.size());
    std::vector<uint32_t> out(2, OLD);
    DecodeKanDeltaFrame(out.data(), file.data(), file.size(), 64, 2, 1);
    EXPECT_EQ(out, (std::vector<uint32_t>{A, B}));

    // Outside the file: nothing is decoded.
    const uint32_t outside = 1000;
    // 64 + 1000 is 1064, far beyond the 80 bytes of the file.
    std::memcpy(file.data() + 64, &outside, 4);
    out.assign(2, OLD);
    DecodeKanDeltaFrame(out.data(), file.data(), file.size(), 64, 2, 1);
    EXPECT_EQ(out, (std::vector<uint32_t>{OLD, OLD}));
    // Frame data too short for its offset word.
    DecodeKanDeltaFrame(out.data(), file.data(), file.size(), 78, 2, 1);
    // At 78 only two of the word's four bytes remain. The row still holds OLD from the refill
    // above, so a write would show.
    EXPECT_EQ(out, (std::vector<uint32_t>{OLD, OLD}));
}

// The writer's frames decode to the pictures they were made from.
TEST(KanFrames, WrittenPicturesDecodeToThemselves) {
    const int w = 37, h = 5;
    std::vector<uint32_t> before(size_t(w) * h), after(size_t(w) * h);
    // Colour bands of 7 and 5 pixels do not line up with rows of 37, so runs cross row ends. Four
    // pixels in each group of 11 keep their old colour, which gives the delta both skips and
    // copies.
    for (size_t i = 0; i < before.size(); ++i) {
        before[i] = uint32_t(i / 7 % 3) * 0x10101;
        after[i] = i % 11 < 4 ? before[i] : uint32_t(i / 5 % 2) * 0x202020;
    }
    // Ends the picture on a run of exactly two, the spot where no count may follow.
    after.back() = after[after.size() - 2] = 0x55;
    std::vector<uint32_t> out(before.size() + 1, OLD);
    out.back() = GUARD;
    const auto full = EncodeKanFull(after);
    DecodeKanFullFrame(out.data(), full.data(), full.size(), w, h);
    EXPECT_TRUE(std::equal(after.begin(), after.end(), out.begin()));
    // A delta only writes its copy spans, so the buffer must hold the earlier picture first. The
    // copy stops short of the guard.
    std::copy(before.begin(), before.end(), out.begin());
    const auto delta = EncodeKanDelta(before, after);
    DecodeKanDeltaFrame(out.data(), delta.data(), delta.size(), 0, w, h);
    EXPECT_TRUE(std::equal(after.begin(), after.end(), out.begin()));
    EXPECT_EQ(out.back(), GUARD);
}

}  // namespace
