#include "graphics/stage_text_stream.h"

#include "core/message_codes.h"

namespace {

enum StageTextCode : uint8_t {
    STAGE_TEXT_END = 0,
    STAGE_TEXT_COLOUR = 1,
    STAGE_TEXT_FIXED_ADVANCE = 2,
    STAGE_TEXT_NUMBER = 10,
};

// 0x80 has no table entry; it draws nothing.
constexpr uint8_t RUN_LAST_CODE = 0x7F;

// A text run from p up to its zero byte; returns the bytes it used. A run that
// the length cuts off ends with it.
size_t ReadRun(const uint8_t* p, size_t n, const uint8_t (*codes)[2], CStageTextSink& sink) {
    size_t i = 0;
    bool escaped = false;
    while (i < n) {
        const uint8_t b = p[i++];
        if (b == 0) break;
        if (b == TEXT_RUN_ESCAPE && !escaped) {
            escaped = true;
            continue;
        }
        escaped = false;
        if (b == TEXT_RUN_SINGLE_BYTE) {
            if (i >= n) break;
            sink.DrawChar(reinterpret_cast<const char*>(p + i), 1);
            ++i;
        } else if (b >= 0x81) {
            // A lead byte needs its partner; a zero in its place ends the run.
            if (i >= n || p[i] == 0) {
                i += i < n ? 1 : 0;
                break;
            }
            const char pair[2] = {char(b), char(p[i])};
            sink.DrawChar(pair, 2);
            ++i;
        } else if (b <= RUN_LAST_CODE) {
            sink.DrawChar(reinterpret_cast<const char*>(codes[b]), 2);
        }
    }
    return i;
}

}  // namespace

void ReadStageTextStream(const uint8_t* stream, size_t length, const uint8_t (*codes)[2], CStageTextSink& sink) {
    if (!stream || !codes) return;
    size_t i = 0;
    while (i < length) {
        const uint8_t code = stream[i++];
        const size_t left = length - i;
        switch (code) {
        case STAGE_TEXT_END:
            return;
        case STAGE_TEXT_COLOUR:
            if (left < 3) return;
            sink.SetColour(stream[i], stream[i + 1], stream[i + 2]);
            i += 3;
            break;
        case STAGE_TEXT_FIXED_ADVANCE:
            sink.ToggleFixedAdvance();
            break;
        case STAGE_TEXT_NUMBER:
            if (left < 5) return;
            sink.DrawNumber(uint16_t(stream[i] | stream[i + 1] << 8), stream[i + 2], stream[i + 3], stream[i + 4]);
            i += 5;
            break;
        case MSGCODE_TEXT_RUN:
            i += ReadRun(stream + i, left, codes, sink);
            break;
        default:
            break;
        }
    }
}
