#pragma once
namespace platform {
// Whether the processor runs the SSE2 instructions the fast blend paths use.
bool HasSse2();
}  // namespace platform
