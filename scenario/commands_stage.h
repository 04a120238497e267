#pragma once
// The stage commands, in three files: the slot commands (commands_stage.cpp),
// the colour fades and transitions with their music (commands_stage_transition.cpp)
// and the stage text (commands_stage_text.cpp).
#include <array>
#include <cstdint>
#include <vector>

class CDispatchTable;
class CScenarioEngine;

class CStageCommands {
public:
    explicit CStageCommands(CScenarioEngine& engine);
    void RegisterSlotCommands(CDispatchTable& table);
    void RegisterTransitionCommands(CDispatchTable& table);
    void RegisterTextCommands(CDispatchTable& table);
    // The frame-animation player (commands_stage_anim.cpp) and the scroll view
    // and screen shake (commands_stage_scroll.cpp).
    void RegisterAnimCommands(CDispatchTable& table);
    void RegisterScrollCommands(CDispatchTable& table);
    // The drawing log of the save slot just loaded; command 0xBC replays it once.
    void HoldDrawLog(std::vector<uint8_t> blob);
    bool HasDrawLog() const { return m_bDrawLogHeld != 0; }
    // One per-pass update while a transition runs beside its music fade; false when no such fade runs.
    bool TransitionMusicPass();

private:
    bool CmdCreateSlot();
    bool CmdShowSlot();
    bool CmdHideDisplay();
    bool CmdFillSlot();
    bool CmdLoadImage();
    bool CmdSlotOp();
    bool CmdFillRect();
    bool CmdStretchSlot();
    bool CmdReplayDrawLog();

    bool CmdFadeColor();
    bool CmdFadeColorMusic();
    bool CmdTransitionMusic();
    bool CmdRuleTransition();

    bool CmdSetScreenFontSize();
    bool CmdSetScreenFontStyle();
    bool CmdDrawTextStream();

    bool CmdAnimStart();
    bool CmdAnimShow();
    bool CmdAnimLoad();
    bool CmdAnimClose();
    bool CmdScroll();
    bool CmdQuake();

    // Operands of the slot operation 0x57 and of 0x5E / 0x5F.
    struct SlotOp {
        uint8_t sub = 0;
        std::array<int32_t, 8> a{};
        std::array<int32_t, 4> p{};
    };
    SlotOp FetchSlotOp(bool withOpacity);
    void RunSlotTransition(const SlotOp& op);
    void StartTransitionMusic(int32_t time, bool loop, int32_t track);
    void FadeTransitionMusic(int32_t time);

    std::vector<uint8_t> m_drawLogBlob;
    uint8_t m_bDrawLogHeld = 0;
    // 1 while a transition's music fades in, 2 while it fades out.
    uint8_t m_nTransitionMusic = 0;

    CScenarioEngine& m_e;
};
