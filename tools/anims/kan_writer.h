#pragma once
// Frame animations (.Kan): the command list, the frame table, full frames
// (run-length coded pixels) and delta frames (copy and skip spans over the
// picture the buffer holds), with the count coding both use.
#include <cstdint>
#include <vector>

enum KanOp : uint32_t {
    KAN_NOP = 0,
    KAN_DECODE = 1,   // argument: frame number
    KAN_SHOW = 2,     // argument: n, the frame stays (n + 1) / 24 s
    KAN_END = 3,      // argument 0 finishes; another value only stops
    KAN_SOUND = 4,    // argument: slot, plus 64 to loop
    KAN_JUMP = 5,     // argument: command number
    KAN_JUMP_IF = 6,  // 6..14: jump when the selector is at least op - 5
};

inline constexpr int32_t KAN_PICTURE_WIDTH = 800;
inline constexpr int32_t KAN_PICTURE_HEIGHT = 600;

// One count: a byte below 0x80, two bytes below 0x7FFF, else 0xFF 0xFF and a u32.
void AppendKanCount(std::vector<uint8_t>& out, uint32_t count);
// A pixel as the decoder writes it: blue in the low byte, then green, then red.
void AppendKanPixel(std::vector<uint8_t>& out, uint32_t pixel);

// Pixels are 0x00RRGGBB, rows from the top.
std::vector<uint8_t> EncodeKanFull(const std::vector<uint32_t>& pixels);
// The spans that turn `before` (what the buffer holds) into `after`.
std::vector<uint8_t> EncodeKanDelta(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after);
// A delta frame from a hand-made control stream and pixel stream.
std::vector<uint8_t> MakeKanDelta(const std::vector<uint8_t>& control, const std::vector<uint8_t>& pixels);

class KanWriter {
public:
    // Commands are numbered from 1 in the order added; returns the number.
    uint32_t Command(uint32_t op, uint32_t arg);
    // Frames are numbered from 1; decoder 0 is a full frame.
    uint32_t Frame(uint32_t decoder, std::vector<uint8_t> data);
    // A picture sequence: frames 1 and 2 full, each later one a delta over the frame two before
    // (what its buffer holds), decoded and shown in turn, each for (hold + 1) / 24 s.
    void Sequence(const std::vector<std::vector<uint32_t>>& pictures, uint32_t hold);
    std::vector<uint8_t> Bytes() const;

private:
    std::vector<std::pair<uint32_t, uint32_t>> m_Commands;
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> m_Frames;
};
