#pragma once
namespace platform {
// Whether the processor runs the SSE2 instructions the fast blend paths use.
bool HasSse2();
// Whether the processor and the system run the AVX2 instructions of the wider blend paths.
bool HasAvx2();
// Whether they run the AVX-512 foundation, byte and word, and byte-permute instructions
// of the widest blend paths.
bool HasAvx512();
}  // namespace platform
