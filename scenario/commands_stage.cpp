// The stage's slot commands: creating, filling, loading, copying, blending,
// stretching and showing slots, the slot operation with its transitions, and
// the replay of a loaded save's drawing log.
#include "scenario/engine_window.h"
#include "graphics/screen.h"
#include "scenario/operand_decoder.h"
#include "scenario/scenario_engine.h"

#include <cstdio>

namespace {

CScreen* Stage(CEngineWindow* window) { return window ? window->Stage() : nullptr; }

// Scenario rectangles are x, y, width, height.
Rect RectFromSize(int32_t x, int32_t y, int32_t w, int32_t h) {
    return {x, y, ClampToInt32(int64_t(x) + w), ClampToInt32(int64_t(y) + h)};
}

}  // namespace

void CScenarioEngine::RegisterStageCommands() {
    // Commands whose stage pieces come later (stage text, frame animations,
    // scroll and shake, save-slot thumbnails) are decoded and go on.
    RegisterDecodeOnly(CommandGroup::Stage);
    m_dispatch[0x50] = &CScenarioEngine::CmdCreateSlot;
    m_dispatch[0x51] = &CScenarioEngine::CmdShowSlot;
    m_dispatch[0x52] = &CScenarioEngine::CmdHideDisplay;
    m_dispatch[0x53] = &CScenarioEngine::CmdFillSlot;
    m_dispatch[0x54] = &CScenarioEngine::CmdFadeColor;
    m_dispatch[0x55] = &CScenarioEngine::CmdFadeColorMusic;
    m_dispatch[0x56] = &CScenarioEngine::CmdLoadImage;
    m_dispatch[0x57] = &CScenarioEngine::CmdSlotOp;
    m_dispatch[0x58] = &CScenarioEngine::CmdFillRect;
    m_dispatch[0x5e] = &CScenarioEngine::CmdTransitionMusic;
    m_dispatch[0x5f] = &CScenarioEngine::CmdTransitionMusic;
    m_dispatch[0x60] = &CScenarioEngine::CmdRuleTransition;
    m_dispatch[0x61] = &CScenarioEngine::CmdStretchSlot;
    m_dispatch[0xbc] = &CScenarioEngine::CmdReplayDrawLog;
}

bool CScenarioEngine::CmdCreateSlot() {
    const int32_t slot = FetchValue();
    const int32_t w = FetchValue();
    const int32_t h = FetchValue();
    CScreen* stage = Stage(m_pWindow);
    if (stage && !stage->CreateSlot(slot, w, h)) {
        Fail("VRAM のセットアップに失敗しました。");
        return true;
    }
    Resume();
    return true;
}

bool CScenarioEngine::CmdShowSlot() {
    const int32_t slot = FetchValue();
    const int32_t x = FetchValue();
    const int32_t y = FetchValue();
    if (CScreen* stage = Stage(m_pWindow)) stage->ShowSlot(slot, x, y);
    Resume();
    return true;
}

bool CScenarioEngine::CmdHideDisplay() {
    if (CScreen* stage = Stage(m_pWindow)) stage->HideDisplay();
    Resume();
    return true;
}

bool CScenarioEngine::CmdFillSlot() {
    const int32_t slot = FetchValue();
    const uint8_t r = FetchByte();
    const uint8_t g = FetchByte();
    const uint8_t b = FetchByte();
    if (CScreen* stage = Stage(m_pWindow)) stage->FillSlot(slot, r, g, b);
    Resume();
    return true;
}

bool CScenarioEngine::CmdLoadImage() {
    const int32_t slot = FetchValue();
    const std::string name = FetchString();
    CScreen* stage = Stage(m_pWindow);
    if (stage && !stage->LoadImage(slot, name.c_str())) {
        char text[128];
        std::snprintf(text, sizeof text, "%s の読み込みに失敗しました。", name.c_str());
        ShowNotice(text);
    }
    Resume();
    return true;
}

bool CScenarioEngine::CmdFillRect() {
    const int32_t slot = FetchValue();
    const uint8_t r = FetchByte();
    const uint8_t g = FetchByte();
    const uint8_t b = FetchByte();
    const uint8_t xorFill = FetchByte();
    const int32_t x = FetchValue();
    const int32_t y = FetchValue();
    const int32_t w = FetchValue();
    const int32_t h = FetchValue();
    if (CScreen* stage = Stage(m_pWindow)) stage->FillSlotRect(slot, r, g, b, x, y, w, h, xorFill != 0);
    Resume();
    return true;
}

CScenarioEngine::SlotOp CScenarioEngine::FetchSlotOp(bool withOpacity) {
    SlotOp op;
    op.sub = FetchByte();
    for (int32_t& v : op.a) v = FetchValue();
    const int extras = SlotOpExtraCount(op.sub, withOpacity);
    for (int i = 0; i < extras; ++i) op.p[size_t(i)] = FetchValue();
    return op;
}

// For transitions a6 is the duration and (a7, a8) the point in the displayed slot.
void CScenarioEngine::RunSlotTransition(const SlotOp& op) {
    CScreen* stage = Stage(m_pWindow);
    if (!stage) return;
    const auto& a = op.a;
    stage->Transition(a[0], a[1], a[2], a[3], a[4], a[6], a[7], a[5], op.p[0], op.p[1], op.p[2], op.p[3],
                      int32_t(op.sub) - 2);
}

bool CScenarioEngine::CmdSlotOp() {
    const SlotOp op = FetchSlotOp(true);
    CScreen* stage = Stage(m_pWindow);
    const auto& a = op.a;
    const int32_t opacity = op.p[0];
    if (stage) {
        switch (op.sub) {
        case 1: stage->BlitSlot(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]); break;
        case 20:
            if (opacity >= 255) stage->CopySlot(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
            else if (opacity >= 1) stage->BlendSlot(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], opacity);
            break;
        case 21:
            if (opacity >= 255) stage->BlitSlot(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
            else if (opacity >= 1) stage->BlendSlotAlpha(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], opacity);
            break;
        default:
            if (op.sub == 0 || op.sub == 22 || op.sub == 23 || op.sub >= 30)
                stage->CopySlot(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
            else
                RunSlotTransition(op);
            break;
        }
    }
    // The transition resumes the engine itself only when it had nothing to draw.
    Resume();
    return true;
}

bool CScenarioEngine::CmdStretchSlot() {
    const uint8_t mode = FetchByte();
    int32_t v[10];
    for (int32_t& x : v) x = FetchValue();
    CScreen* stage = Stage(m_pWindow);
    if (stage && mode <= 1)
        stage->StretchSlot(mode, v[0], RectFromSize(v[1], v[2], v[3], v[4]), v[5], RectFromSize(v[6], v[7], v[8], v[9]));
    Resume();
    return true;
}

void CScenarioEngine::HoldDrawLog(std::vector<uint8_t> blob) {
    m_drawLogBlob = std::move(blob);
    m_bDrawLogHeld = 1;
}

bool CScenarioEngine::CmdReplayDrawLog() {
    if (m_bDrawLogHeld) {
        if (CScreen* stage = Stage(m_pWindow)) stage->ReplayDrawLog(m_drawLogBlob.data(), m_drawLogBlob.size());
        m_drawLogBlob.clear();
        m_drawLogBlob.shrink_to_fit();
        m_bDrawLogHeld = 0;
    }
    Resume();
    return true;
}
