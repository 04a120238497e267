#include "scenario/engine_window.h"
#include "scenario/scenario_engine.h"

void CScenarioEngine::RegisterFlowCommands() {
    m_dispatch[0x00] = &CScenarioEngine::CmdEnd;
    m_dispatch[0x01] = &CScenarioEngine::CmdJumpScenario;
    m_dispatch[0x02] = &CScenarioEngine::CmdCallScenario;
    m_dispatch[0x03] = &CScenarioEngine::CmdReturnScenario;
    m_dispatch[0x04] = &CScenarioEngine::CmdGoto;
    m_dispatch[0x05] = &CScenarioEngine::CmdGosub;
    m_dispatch[0x06] = &CScenarioEngine::CmdReturn;
    m_dispatch[0x07] = &CScenarioEngine::CmdOnGoto;
    m_dispatch[0x08] = &CScenarioEngine::CmdOnGosub;
}

bool CScenarioEngine::CmdEnd() {
    // The program counter stays here: after a refused quit question the next pass asks again.
    if (m_pWindow) m_pWindow->PostClose();
    Resume();
    return false;
}

bool CScenarioEngine::CmdJumpScenario() {
    const std::string name = FetchName();
    Resume();
    ResetStacks();
    LoadScenario(name);
    return false;
}

bool CScenarioEngine::CmdCallScenario() {
    const std::string name = FetchName();
    Resume();
    // The return point is the instruction after this one.
    m_nPc = ReturnPoint();
    CallScenario(name);
    return false;
}

bool CScenarioEngine::CmdReturnScenario() {
    Resume();
    ReturnScenario();
    return false;
}

bool CScenarioEngine::CmdGoto() {
    const uint16_t label = FetchWord();
    Resume();
    JumpToLabel(label);
    return false;
}

bool CScenarioEngine::CmdGosub() {
    const uint16_t label = FetchWord();
    Resume();
    if (label >= m_image.labels.size()) return JumpToLabel(label);
    if (PushSubroutine(ReturnPoint())) JumpToLabel(label);
    return false;
}

bool CScenarioEngine::CmdReturn() {
    Resume();
    if (m_subStack.empty()) {
        Fail("サブルーチンの戻り先がありません");
        return false;
    }
    const uint32_t offset = m_subStack.back();
    m_subStack.pop_back();
    JumpToOffset(offset);
    return false;
}

std::optional<uint16_t> CScenarioEngine::FetchIndexedLabel() {
    const int32_t index = FetchValue();
    const uint8_t count = FetchByte();
    Resume();
    if (index < 0 || index >= count) return std::nullopt;
    m_reader.Skip(2 * size_t(index));
    const uint16_t label = FetchWord();
    if (!m_reader.ok()) return std::nullopt;
    return label;
}

bool CScenarioEngine::CmdOnGoto() {
    const std::optional<uint16_t> label = FetchIndexedLabel();
    if (!label) return true;
    JumpToLabel(*label);
    return false;
}

bool CScenarioEngine::CmdOnGosub() {
    const std::optional<uint16_t> found = FetchIndexedLabel();
    if (!found) return true;
    const uint16_t label = *found;
    if (label >= m_image.labels.size()) return JumpToLabel(label);
    if (PushSubroutine(ReturnPoint())) JumpToLabel(label);
    return false;
}
