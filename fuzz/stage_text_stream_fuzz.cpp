// The stage text stream drawn into a stage slot: any bytes, any length. The
// first four bytes choose the pen position, the font size and style and the
// block layout; the rest is the stream (and, as text, a word-wrapped block).
#include <cstddef>
#include <cstdint>
#include <memory>

#include "graphics/screen.h"

namespace {

CScreen& Stage() {
    static std::unique_ptr<CScreen> stage = [] {
        auto s = std::make_unique<CScreen>(nullptr);
        s->Init();
        return s;
    }();
    return *stage;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    CScreen& stage = Stage();
    const int32_t x = int32_t(data[0]) * 4 - 200, y = int32_t(data[1]) * 3 - 100;
    stage.SetFontSize(data[2] % 64 - 2);
    stage.SetFontStyle(data[3] & 1, data[3] & 2);
    stage.SetTextBlockLayout(data[3] >> 4, (data[3] >> 2) & 3, data[2] >> 5, data[0], data[3] & 8);
    stage.DrawTextStream(0, x, y, data + 4, size - 4);
    stage.DrawTextBlock(1, x, y, std::string_view(reinterpret_cast<const char*>(data + 4), size - 4));
    return 0;
}
