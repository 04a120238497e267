#pragma once
// The stage text stream: the byte code the scenario uses to write text into a
// stage slot (colour, a fixed-advance switch, numbers, and text runs of
// Shift-JIS pairs, escaped bytes and one-byte table codes).
#include <cstddef>
#include <cstdint>

// What a stream asks for, in stream order.
class CStageTextSink {
public:
    virtual ~CStageTextSink() = default;
    virtual void SetColour(uint8_t r, uint8_t g, uint8_t b) = 0;
    virtual void ToggleFixedAdvance() = 0;
    virtual void DrawNumber(uint16_t variable, uint8_t width, uint8_t zeroPad, uint8_t halfWidth) = 0;
    // One character of one or two bytes.
    virtual void DrawChar(const char* bytes, int count) = 0;
};

// Reads the stream to its end code or to the end of its length, whichever
// comes first; a code whose operands the length cuts off ends it. codes: the
// 128 two-byte characters of the one-byte codes.
void ReadStageTextStream(const uint8_t* stream, size_t length, const uint8_t (*codes)[2], CStageTextSink& sink);
