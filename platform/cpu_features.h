#pragma once
namespace platform {
// Whether the processor runs the SSE2 instructions the fast blend paths use.
bool HasSse2();
// Whether the processor and the system run the AVX2 instructions of the wider blend paths.
bool HasAvx2();
}  // namespace platform
