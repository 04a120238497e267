// The scroll view and screen shake commands; both wait until the stage ends them.
#include "graphics/screen.h"
#include "scenario/commands_stage.h"
#include "scenario/dispatch_table.h"
#include "scenario/engine_window.h"
#include "scenario/scenario_engine.h"

namespace {

// Each number is both the opcode bound in the table and the state the engine stays in while the
// effect runs, so the two uses must change together.
constexpr int32_t OP_SCROLL = 0x62;
constexpr int32_t OP_QUAKE = 0x63;

Rect RectFromSize(int32_t x, int32_t y, int32_t w, int32_t h) {
    return {x, y, ClampToInt32(int64_t(x) + w), ClampToInt32(int64_t(y) + h)};
}

}  // namespace

void CStageCommands::RegisterScrollCommands(CDispatchTable& table) {
    table.Bind<&CStageCommands::CmdScroll>(OP_SCROLL, *this);
    table.Bind<&CStageCommands::CmdQuake>(OP_QUAKE, *this);
}

bool CStageCommands::CmdScroll() {
    const uint8_t mode = m_e.FetchByte();
    const int32_t slot = m_e.FetchValue();
    // The values are two rectangles in v[0] to v[7], two pairs in v[8] to v[11], and a last value
    // cut to its low 16 bits: 65537 arrives as 1 and -1 as 65535.
    int32_t v[13];
    for (int32_t& x : v) x = m_e.FetchValue();
    CScreen* stage = m_e.m_pWindow ? m_e.m_pWindow->Stage() : nullptr;
    const bool started = stage && stage->StartScroll(mode, slot, RectFromSize(v[0], v[1], v[2], v[3]),
                                                     RectFromSize(v[4], v[5], v[6], v[7]), {v[8], v[9]},
                                                     {v[10], v[11]}, v[12] & 0xFFFF);
    // Only a scroll that really started may leave the engine waiting. Without a stage, or when
    // StartScroll returns false, nothing would end the wait, so the engine resumes here.
    if (started) m_e.m_nState = OP_SCROLL;
    else m_e.Resume();
    return true;
}

bool CStageCommands::CmdQuake() {
    const int32_t count = m_e.FetchValue();
    const int32_t dx = m_e.FetchValue();
    const int32_t dy = m_e.FetchValue();
    const int32_t duration = m_e.FetchValue();
    CScreen* stage = m_e.m_pWindow ? m_e.m_pWindow->Stage() : nullptr;
    if (stage && stage->StartQuake(count, dx, dy, duration)) m_e.m_nState = OP_QUAKE;
    else m_e.Resume();
    return true;
}
