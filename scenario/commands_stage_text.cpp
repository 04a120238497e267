// The stage's text commands: the size and style of stage text, and the stage
// text stream written into a slot.
#include "graphics/screen.h"
#include "scenario/commands_stage.h"
#include "scenario/dispatch_table.h"
#include "scenario/engine_window.h"
#include "scenario/scenario_engine.h"

namespace {

CScreen* Stage(CEngineWindow* window) { return window ? window->Stage() : nullptr; }

}  // namespace

void CStageCommands::RegisterTextCommands(CDispatchTable& table) {
    table.Bind<&CStageCommands::CmdSetScreenFontSize>(0x59, *this);
    table.Bind<&CStageCommands::CmdSetScreenFontStyle>(0x5a, *this);
    table.Bind<&CStageCommands::CmdDrawTextStream>(0x5b, *this);
}

bool CStageCommands::CmdSetScreenFontSize() {
    // The operand is fetched before the stage is checked, so the stream moves on by the same
    // amount when there is no stage.
    const int32_t size = m_e.FetchValue();
    if (CScreen* stage = Stage(m_e.m_pWindow)) stage->SetFontSize(size);
    m_e.Resume();
    return true;
}

bool CStageCommands::CmdSetScreenFontStyle() {
    const uint8_t style = m_e.FetchByte();
    // The two low bits are independent flags: 1 sets the first, 2 the second, 3 both, and higher
    // bits are ignored, so 4 sets neither.
    if (CScreen* stage = Stage(m_e.m_pWindow)) stage->SetFontStyle(style & 1, style & 2);
    m_e.Resume();
    return true;
}

bool CStageCommands::CmdDrawTextStream() {
    const int32_t slot = m_e.FetchValue();
    const int32_t x = m_e.FetchValue();
    const int32_t y = m_e.FetchValue();
    // The span is a view that owns none of its bytes, so they must stay valid until DrawTextStream
    // returns. The text comes last in the stream, after the slot and position.
    const std::span<const uint8_t> stream = m_e.FetchText();
    if (CScreen* stage = Stage(m_e.m_pWindow)) stage->DrawTextStream(slot, x, y, stream.data(), stream.size());
    m_e.Resume();
    return true;
}
