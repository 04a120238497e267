/*
 * Feeds hand-made byte streams to ReadStageTextStream and compares the calls it makes on its sink,
 * written down as strings, with an expected list. Read joins the parts: it supplies the code
 * table, hands over the bytes and returns what a fresh Recorder noted. The table test runs each
 * stream at its full length and then at every shorter one, so a row also covers all its
 * truncations.
 */
#include "graphics/stage_text_stream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Code i stands for the pair 0x83, 0x40 + i, so a drawn pair names its code.
struct Codes {
    uint8_t table[128][2];
    Codes() {
        // Code 0x41 draws as 0x83 0x81, since 0x40 + 0x41 = 0x81, hence "pair 8381" below. The
        // last code, 127, gives 0xBF, so the second byte never overflows.
        for (int i = 0; i < 128; ++i) table[i][0] = 0x83, table[i][1] = uint8_t(0x40 + i);
    }
};

class Recorder : public CStageTextSink {
public:
    void SetColour(uint8_t r, uint8_t g, uint8_t b) override { Add("colour %d %d %d", r, g, b); }
    void ToggleFixedAdvance() override { m_Events.push_back("fixed"); }
    void DrawNumber(uint16_t v, uint8_t w, uint8_t z, uint8_t h) override { Add("number %d %d %d %d", v, w, z, h); }
    void DrawChar(const char* bytes, int count) override {
        // A count of 1 is a single literal byte. Every other count is noted as a pair and reads
        // bytes[1], so the sink relies on getting two readable bytes then.
        if (count == 1) Add("byte %02X", uint8_t(bytes[0]));
        else Add("pair %02X%02X", uint8_t(bytes[0]), uint8_t(bytes[1]));
    }
    std::vector<std::string> m_Events;

private:
    template <typename... A>
    void Add(const char* format, A... args) {
        // The longest event, "number 65535 255 255 255", has 24 characters, so nothing is cut.
        char text[64];
        std::snprintf(text, sizeof text, format, args...);
        m_Events.push_back(text);
    }
};

std::vector<std::string> Read(const std::vector<uint8_t>& bytes, size_t length) {
    static const Codes codes;
    // An exact-size copy, so a read past the length is a read past the allocation.
    std::vector<uint8_t> exact(bytes.begin(), bytes.begin() + ptrdiff_t(length));
    Recorder r;
    ReadStageTextStream(exact.data(), exact.size(), codes.table, r);
    return r.m_Events;
}

struct StreamCase {
    const char* name;
    std::vector<uint8_t> bytes;
    std::vector<std::string> events;
};

TEST(StageTextStream, CodesRunsAndRefusals) {
    // A number is a 16-bit value with its low byte first, followed by three single bytes: 0x34,
    // 0x12 gives 0x1234 = 4660.
    const StreamCase cases[] = {
        {"two table codes, then the end", {0xFF, 0x41, 0x42, 0x00, 0x00, 0xFF, 0x43, 0x00}, {"pair 8381", "pair 8382"}},
        {"the length ends a run", {0xFF, 0x41, 0x42}, {"pair 8381", "pair 8382"}},
        {"colour", {0x01, 10, 20, 30, 0xFF, 0x41, 0x00}, {"colour 10 20 30", "pair 8381"}},
        {"colour cut short", {0x01, 10, 20}, {}},
        {"fixed-advance switch", {0x02, 0xFF, 0x41, 0x00, 0x02}, {"fixed", "pair 8381", "fixed"}},
        {"number", {0x0A, 0x34, 0x12, 3, 1, 0}, {"number 4660 3 1 0"}},
        {"number cut short", {0x0A, 0x34, 0x12, 3, 1}, {}},
        {"literal byte", {0xFF, 0x7F, 0x41, 0x00}, {"byte 41"}},
        {"literal prefix at the end", {0xFF, 0x7F}, {}},
        {"escape dropped", {0xFF, 0x5C, 0x41, 0x00}, {"pair 8381"}},
        {"escaped backslash is its code", {0xFF, 0x5C, 0x5C, 0x00}, {"pair 839C"}},
        {"escaped literal prefix is read as usual", {0xFF, 0x5C, 0x7F, 0x41, 0x00}, {"byte 41"}},
        {"escape before the zero ends the run", {0xFF, 0x5C, 0x00, 0x01, 1, 2, 3}, {"colour 1 2 3"}},
        {"Shift-JIS pair", {0xFF, 0x82, 0xA0, 0xE0, 0x40, 0x00}, {"pair 82A0", "pair E040"}},
        {"lead byte before the zero ends the run", {0xFF, 0x82, 0x00, 0x01, 1, 2, 3}, {"colour 1 2 3"}},
        {"lead byte at the end", {0xFF, 0x41, 0x82}, {"pair 8381"}},
        {"0x80 has no character", {0xFF, 0x80, 0x41, 0x00}, {"pair 8381"}},
        {"other codes are skipped", {0x05, 0x07, 0x0B, 0xFE, 0xFF, 0x01, 0x00}, {"pair 8341"}},
        {"end first", {0x00, 0xFF, 0x41, 0x00}, {}},
        {"two runs", {0xFF, 0x41, 0x00, 0xFF, 0x7E, 0x00}, {"pair 8381", "pair 83BE"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Read(c.bytes, c.bytes.size()), c.events);
        // Any shorter length reads only the stream's beginning: a prefix of the same events.
        for (size_t n = 0; n < c.bytes.size(); ++n) {
            const std::vector<std::string> part = Read(c.bytes, n);
            // This has to stop the test, because the comparison below walks c.events for as many
            // entries as part has and would run past its end.
            ASSERT_LE(part.size(), c.events.size()) << n;
            EXPECT_TRUE(std::equal(part.begin(), part.end(), c.events.begin())) << n;
        }
    }
}

TEST(StageTextStream, NothingWithoutAStreamOrATable) {
    Recorder r;
    const uint8_t bytes[] = {0xFF, 0x41, 0x00};
    // The temporary Codes lives until the call returns, so its table is valid throughout. The
    // length stays 3, so only the null pointer can make the reader stop.
    ReadStageTextStream(nullptr, 3, Codes().table, r);
    ReadStageTextStream(bytes, 3, nullptr, r);
    EXPECT_TRUE(r.m_Events.empty());
}

}  // namespace
