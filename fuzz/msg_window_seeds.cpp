/*
 * Joins encoded message texts to the settings byte that the window target reads first, so the
 * seeds cover its different ways of printing.
 */
#include "fuzz/seeds.h"
#include "tools/scenario/message_text.h"

namespace {
// A settings byte, then a stream in the text form with its ending zero.
FuzzSeed Message(const char* name, uint8_t settings, const char* text) {
    const auto bytes = tools::EncodeMessage(text, nullptr).value_or(std::string());
    std::vector<uint8_t> out{settings};
    out.insert(out.end(), bytes.begin(), bytes.end());
    out.push_back(0);
    return {name, out};
}
}  // namespace

// The target tests bits 1, 2, 4, 8 and 16 one by one and shifts the rest down: 1 | 16 | 32 is 49,
// and 1 + (49 >> 5) passes 2 to SetLineText.
std::vector<FuzzSeed> TmFuzzSeeds() {
    return {
        Message("shown", 1, "{color 0,255,255,255}朝の光。{wait}{nl}今日は{slot 3}新しい一日。{page}ab cd"),
        Message("hidden", 0, "ab{wait}cd{nl}{nl}{nl}{nl}{nl}ef{hide}gh"),
        Message("instant_small", 1 | 2 | 8, "{slottext 3}{var $2,5,1}{face 3}{voice v0001}{indent}xyz"),
        Message("skipping", 1 | 4, "{id 1}one{wait}two{nl}{nl}{nl}{nl}three"),
        Message("lines", 1 | 16 | 32, "{code 18}ab{nl}cd"),
    };
}
