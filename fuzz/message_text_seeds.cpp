/*
 * Encodes message texts in brace notation into byte streams, and adds one stream given directly as
 * bytes.
 */
#include "fuzz/seeds.h"
#include "tools/scenario/message_text.h"

namespace {
FuzzSeed Message(const char* name, const char* text) {
    // When EncodeMessage gives no value the seed stays in the list with zero bytes, which is still
    // an input for the target.
    const auto bytes = tools::EncodeMessage(text, nullptr).value_or(std::string());
    return {name, std::vector<uint8_t>(bytes.begin(), bytes.end())};
}
}  // namespace

std::vector<FuzzSeed> TmFuzzSeeds() {
    return {
        Message("codes", "{indent}{wait}{page}{nl}{color 0,255,128,1}{slot 3}{slottext 4}{skip 9}{id 7}{face 12}{end}{hide}"),
        Message("variable", "{var $22,5,1}円{var $3,20,0}{code 40}"),
        Message("voice", "{voice v0001}「あいう、漢字ｱ」\\{A\\\\{nl}{wait}"),
        {"escapes", {0xff, 0x5c, 0x5c, 0x5c, 0x41, 0x7f, 0x5c, 0x80, 0x82, 0x00, 0x13, 'a', 'b', 0x00, 0x0a, 0x01}},
    };
}
