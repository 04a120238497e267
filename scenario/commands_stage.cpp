// The stage's slot commands: creating, filling, loading, copying, blending,
// stretching and showing slots, the slot operation with its transitions, and
// the replay of a loaded save's drawing log.
#include "scenario/commands_stage.h"
#include "core/system_messages.h"
#include "graphics/screen.h"
#include "scenario/dispatch_table.h"
#include "scenario/engine_window.h"
#include "scenario/operand_decoder.h"
#include "scenario/scenario_engine.h"

namespace {

// A missing window and a window without a stage both come back as null, so the commands need a
// single check.
CScreen* Stage(CEngineWindow* window) { return window ? window->Stage() : nullptr; }

// Scenario rectangles are x, y, width, height.
Rect RectFromSize(int32_t x, int32_t y, int32_t w, int32_t h) {
    // The sums are made in 64 bits because signed 32-bit overflow is undefined: x = 2147483647
    // with w = 1 gives 2147483648, which is then clamped. In the plain case 10, 20, 100, 50
    // becomes the edges 10, 20, 110, 70.
    return {x, y, ClampToInt32(int64_t(x) + w), ClampToInt32(int64_t(y) + h)};
}

}  // namespace

CStageCommands::CStageCommands(CScenarioEngine& engine) : m_e(engine) {}

void CStageCommands::RegisterSlotCommands(CDispatchTable& table) {
    table.Bind<&CStageCommands::CmdCreateSlot>(0x50, *this);
    table.Bind<&CStageCommands::CmdShowSlot>(0x51, *this);
    table.Bind<&CStageCommands::CmdHideDisplay>(0x52, *this);
    table.Bind<&CStageCommands::CmdFillSlot>(0x53, *this);
    table.Bind<&CStageCommands::CmdLoadImage>(0x56, *this);
    table.Bind<&CStageCommands::CmdSlotOp>(0x57, *this);
    table.Bind<&CStageCommands::CmdFillRect>(0x58, *this);
    table.Bind<&CStageCommands::CmdStretchSlot>(0x61, *this);
    table.Bind<&CStageCommands::CmdReplayDrawLog>(0xbc, *this);
}

bool CStageCommands::CmdCreateSlot() {
    // Operands are fetched in stream order and before the stage is looked up. Without a stage they
    // must still be consumed, or the next command would be read from the middle of this one.
    const int32_t slot = m_e.FetchValue();
    const int32_t w = m_e.FetchValue();
    const int32_t h = m_e.FetchValue();
    CScreen* stage = Stage(m_e.m_pWindow);
    // A slot that cannot be created ends in Fail and returns without Resume. A missing stage is no
    // failure: creation is skipped and the scenario goes on.
    if (stage && !stage->CreateSlot(slot, w, h)) {
        m_e.Fail(MSG_VRAM_SETUP_FAILED);
        return true;
    }
    m_e.Resume();
    return true;
}

bool CStageCommands::CmdShowSlot() {
    const int32_t slot = m_e.FetchValue();
    const int32_t x = m_e.FetchValue();
    const int32_t y = m_e.FetchValue();
    if (CScreen* stage = Stage(m_e.m_pWindow)) stage->ShowSlot(slot, x, y);
    m_e.Resume();
    return true;
}

bool CStageCommands::CmdHideDisplay() {
    if (CScreen* stage = Stage(m_e.m_pWindow)) stage->HideDisplay();
    m_e.Resume();
    return true;
}

bool CStageCommands::CmdFillSlot() {
    const int32_t slot = m_e.FetchValue();
    const uint8_t r = m_e.FetchByte();
    const uint8_t g = m_e.FetchByte();
    const uint8_t b = m_e.FetchByte();
    if (CScreen* stage = Stage(m_e.m_pWindow)) stage->FillSlot(slot, r, g, b);
    m_e.Resume();
    return true;
}

bool CStageCommands::CmdLoadImage() {
    const int32_t slot = m_e.FetchValue();
    const std::string name = m_e.FetchString();
    CScreen* stage = Stage(m_e.m_pWindow);
    // Unlike a failed slot creation, a failed image load only shows a notice; Resume still follows
    // and the scenario continues.
    if (stage && !stage->LoadImage(slot, name.c_str())) m_e.ShowNotice(LoadFailedMessage(name));
    m_e.Resume();
    return true;
}

bool CStageCommands::CmdFillRect() {
    const int32_t slot = m_e.FetchValue();
    const uint8_t r = m_e.FetchByte();
    const uint8_t g = m_e.FetchByte();
    const uint8_t b = m_e.FetchByte();
    // The flag sits between the colour and the rectangle in the stream, although FillSlotRect
    // takes it last.
    const uint8_t xorFill = m_e.FetchByte();
    const int32_t x = m_e.FetchValue();
    const int32_t y = m_e.FetchValue();
    const int32_t w = m_e.FetchValue();
    const int32_t h = m_e.FetchValue();
    if (CScreen* stage = Stage(m_e.m_pWindow)) stage->FillSlotRect(slot, r, g, b, x, y, w, h, xorFill != 0);
    m_e.Resume();
    return true;
}

CStageCommands::SlotOp CStageCommands::FetchSlotOp(bool withOpacity) {
    SlotOp op;
    // The sub-operation has to be read first, since it decides how many extra values follow the
    // eight fixed ones. Extras that are not fetched stay 0 from the initialiser, and the count
    // must not exceed the four places in p.
    op.sub = m_e.FetchByte();
    for (int32_t& v : op.a) v = m_e.FetchValue();
    const int extras = SlotOpExtraCount(op.sub, withOpacity);
    for (int i = 0; i < extras; ++i) op.p[size_t(i)] = m_e.FetchValue();
    return op;
}

// For transitions a6 is the duration and (a7, a8) the point in the displayed slot.
void CStageCommands::RunSlotTransition(const SlotOp& op) {
    CScreen* stage = Stage(m_e.m_pWindow);
    if (!stage) return;
    const auto& a = op.a;
    // The operand names above count from one, so the duration is a[5] and the point is a[6], a[7];
    // the call takes the point before the duration. The last argument is the sub-operation less 2,
    // so sub 2 becomes 0 and sub 5 becomes 3.
    stage->Transition(a[0], a[1], a[2], a[3], a[4], a[6], a[7], a[5], op.p[0], op.p[1], op.p[2], op.p[3],
                      int32_t(op.sub) - 2);
}

bool CStageCommands::CmdSlotOp() {
    const SlotOp op = FetchSlotOp(true);
    CScreen* stage = Stage(m_e.m_pWindow);
    const auto& a = op.a;
    // The first extra value serves as opacity for sub-operations 20 and 21 only; a transition
    // receives the same value as the first of its four parameters.
    const int32_t opacity = op.p[0];
    if (stage) {
        switch (op.sub) {
        case 1: stage->BlitSlot(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]); break;
        case 20:
            // Opacity 255 or more needs no blending and becomes a plain copy, 1 to 254 blends, and
            // 0 or less draws nothing. Sub-operation 21 splits the same range between BlitSlot and
            // BlendSlotAlpha.
            if (opacity >= 255) stage->CopySlot(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
            else if (opacity >= 1) stage->BlendSlot(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], opacity);
            break;
        case 21:
            if (opacity >= 255) stage->BlitSlot(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
            else if (opacity >= 1) stage->BlendSlotAlpha(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], opacity);
            break;
        default:
            // Since 1, 20 and 21 have their own cases, what is left for the transition is 2 to 19
            // and 24 to 29.
            if (op.sub == 0 || op.sub == 22 || op.sub == 23 || op.sub >= 30)
                stage->CopySlot(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
            else
                RunSlotTransition(op);
            break;
        }
    }
    // The transition resumes the engine itself only when it had nothing to draw.
    m_e.Resume();
    return true;
}

bool CStageCommands::CmdStretchSlot() {
    const uint8_t mode = m_e.FetchByte();
    // The layout is a slot and its rectangle in v[0] to v[4], then the other slot and its
    // rectangle in v[5] to v[9]. All ten are fetched even for a mode above 1, which draws nothing,
    // so that the stream stays in step.
    int32_t v[10];
    for (int32_t& x : v) x = m_e.FetchValue();
    CScreen* stage = Stage(m_e.m_pWindow);
    if (stage && mode <= 1)
        stage->StretchSlot(mode, v[0], RectFromSize(v[1], v[2], v[3], v[4]), v[5], RectFromSize(v[6], v[7], v[8], v[9]));
    m_e.Resume();
    return true;
}

void CStageCommands::HoldDrawLog(std::vector<uint8_t> blob) {
    m_drawLogBlob = std::move(blob);
    // The flag is kept apart from the blob, so an empty log also counts as held. A second call
    // before the replay replaces the first log.
    m_bDrawLogHeld = 1;
}

bool CStageCommands::CmdReplayDrawLog() {
    if (m_bDrawLogHeld) {
        if (CScreen* stage = Stage(m_e.m_pWindow)) stage->ReplayDrawLog(m_drawLogBlob.data(), m_drawLogBlob.size());
        // The log is dropped even when there was no stage to replay it on, so a later 0xBC does
        // nothing until HoldDrawLog is called again. Since clear alone keeps the capacity,
        // shrink_to_fit asks for the memory back.
        m_drawLogBlob.clear();
        m_drawLogBlob.shrink_to_fit();
        m_bDrawLogHeld = 0;
    }
    m_e.Resume();
    return true;
}
