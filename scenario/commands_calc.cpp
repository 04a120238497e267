#include "scenario/data/flag_array.h"
#include "scenario/scenario_engine.h"
#include "scenario/value_operand.h"
#include "scenario/data/var_array.h"

#include <climits>

void CScenarioEngine::RegisterCalcCommands() {
    m_dispatch[0x30] = &CScenarioEngine::CmdSetFlagCount;
    m_dispatch[0x31] = &CScenarioEngine::CmdSetFlag;
    m_dispatch[0x32] = &CScenarioEngine::CmdSetFlagRange;
    m_dispatch[0x33] = &CScenarioEngine::CmdIfFlag;
    m_dispatch[0x3b] = &CScenarioEngine::CmdIfFlag;
    m_dispatch[0x34] = &CScenarioEngine::CmdCopyFlags;
    m_dispatch[0x35] = &CScenarioEngine::CmdDefinePattern;
    m_dispatch[0x36] = &CScenarioEngine::CmdIfPattern;
    m_dispatch[0x3c] = &CScenarioEngine::CmdIfPattern;
    m_dispatch[0x37] = &CScenarioEngine::CmdSetSystemValue;
    m_dispatch[0x38] = &CScenarioEngine::CmdSaveGlobalFlags;
    m_dispatch[0x39] = &CScenarioEngine::CmdLoadGlobalFlags;
    m_dispatch[0x3a] = &CScenarioEngine::CmdIfSystemValue;
    m_dispatch[0x40] = &CScenarioEngine::CmdSetVarCount;
    m_dispatch[0x41] = &CScenarioEngine::CmdSetVar;
    m_dispatch[0x42] = &CScenarioEngine::CmdIncVar;
    m_dispatch[0x43] = &CScenarioEngine::CmdDecVar;
    m_dispatch[0x44] = &CScenarioEngine::CmdCalcVar;
    m_dispatch[0x45] = &CScenarioEngine::CmdFillVars;
    m_dispatch[0x46] = &CScenarioEngine::CmdCopyVars;
    m_dispatch[0x47] = &CScenarioEngine::CmdIfCompare;
    m_dispatch[0x48] = &CScenarioEngine::CmdOpenGlobalArea;
    m_dispatch[0x49] = &CScenarioEngine::CmdSaveGlobalRange;
    m_dispatch[0x4a] = &CScenarioEngine::CmdLoadGlobalRange;
    m_dispatch[0x4b] = &CScenarioEngine::CmdGetSystemState;
}

namespace {

// Truncating division and remainder with the two cases C++ leaves undefined
// given results: by zero 0, and INT_MIN / -1 wraps to INT_MIN (remainder 0).
int32_t Divide(int32_t a, int32_t b) {
    if (b == 0) return 0;
    if (a == INT32_MIN && b == -1) return INT32_MIN;
    return a / b;
}

int32_t Remainder(int32_t a, int32_t b) {
    if (b == 0 || b == -1) return 0;
    return a % b;
}

int32_t Wrap(uint32_t v) { return int32_t(v); }

}  // namespace

bool CScenarioEngine::CmdSetFlagCount() {
    const uint16_t n = FetchWord();
    Resume();
    if (!m_pFlags->Resize(int(n) + 1)) Fail("フラグの確保に失敗しました");
    return true;
}

bool CScenarioEngine::CmdSetFlag() {
    const uint16_t flag = FetchWord();
    const uint8_t mode = FetchByte();
    Resume();
    m_pFlags->Set(flag, mode);
    return true;
}

bool CScenarioEngine::CmdSetFlagRange() {
    const uint16_t first = FetchWord();
    const uint16_t last = FetchWord();
    const uint8_t mode = FetchByte();
    Resume();
    m_pFlags->SetRange(first, last, mode);
    return true;
}

bool CScenarioEngine::CmdIfFlag() {
    const bool whenSet = m_nState == 0x33;
    const uint16_t flag = FetchWord();
    const uint16_t label = FetchWord();
    Resume();
    if (m_pFlags->Get(flag) != whenSet) return true;
    JumpToLabel(label);
    return false;
}

bool CScenarioEngine::CmdCopyFlags() {
    const uint16_t source = FetchWord();
    const uint16_t destination = FetchWord();
    const uint16_t count = FetchWord();
    Resume();
    m_pFlags->Move(source, destination, count);
    return true;
}

bool CScenarioEngine::CmdDefinePattern() {
    const uint8_t index = FetchByte();
    // The rest of the instruction, measured from its real header size.
    const auto bytes = FetchText();
    Resume();
    m_pFlags->SetPattern(index, bytes.data(), bytes.size());
    return true;
}

bool CScenarioEngine::CmdIfPattern() {
    const uint8_t index = FetchByte();
    const uint8_t mode = m_nState == 0x3c ? FetchByte() : 0;
    const uint16_t label = FetchWord();
    Resume();
    if (!m_pFlags->TestPattern(index, mode)) return true;
    JumpToLabel(label);
    return false;
}

bool CScenarioEngine::CmdSetVarCount() {
    const uint16_t n = FetchWord();
    Resume();
    if (!m_pVars->Resize(int(n) + 1)) Fail("変数の確保に失敗しました。");
    return true;
}

bool CScenarioEngine::CmdSetVar() {
    const uint16_t var = FetchWord();
    const int32_t value = FetchValue();
    Resume();
    m_pVars->Set(var, value);
    return true;
}

bool CScenarioEngine::CmdIncVar() {
    const uint16_t var = FetchWord();
    Resume();
    m_pVars->Inc(var);
    return true;
}

bool CScenarioEngine::CmdDecVar() {
    const uint16_t var = FetchWord();
    Resume();
    m_pVars->Dec(var);
    return true;
}

bool CScenarioEngine::CmdCalcVar() {
    const uint16_t var = FetchWord();
    // Multiplicative operators bind first: a pending term collects them until
    // an additive operator (or the end) moves it into the sum. Unsigned
    // arithmetic gives the wrap-around the scenarios expect.
    uint32_t sum = 0, term = 0;
    while (m_reader.ok()) {
        const uint8_t op = FetchByte();
        if (op > 4) break;
        const int32_t value = FetchValue();
        const uint8_t next = m_reader.PeekByte().value_or(0xff);
        if ((next & 0x0f) >= 2) {
            switch (op) {
            case 0: term = uint32_t(value); break;
            case 1: term = 0u - uint32_t(value); break;
            case 2: term *= uint32_t(value); break;
            case 3: term = uint32_t(Divide(Wrap(term), value)); break;
            default: term = uint32_t(Remainder(Wrap(term), value)); break;
            }
        } else {
            switch (op) {
            case 0: sum += uint32_t(value); break;
            case 1: sum -= uint32_t(value); break;
            case 2: sum += term * uint32_t(value); break;
            case 3: sum += uint32_t(Divide(Wrap(term), value)); break;
            default: sum += uint32_t(Remainder(Wrap(term), value)); break;
            }
            term = 0;
        }
    }
    Resume();
    m_pVars->Set(var, Wrap(sum + term));
    return true;
}

bool CScenarioEngine::CmdFillVars() {
    const uint16_t first = FetchWord();
    const uint16_t last = FetchWord();
    const uint32_t raw = FetchDword();
    Resume();
    const int32_t value = ResolveValue(raw);
    if (!(raw & VALUE_RANDOM_BIT)) {
        m_pVars->Fill(first, int(last) - int(first) + 1, value);
        return true;
    }
    // Every variable gets a fresh draw; the first resolution above is discarded.
    for (int n = first; n <= int(last); ++n) m_pVars->Set(n, ResolveValue(raw));
    return true;
}

bool CScenarioEngine::CmdCopyVars() {
    const uint16_t source = FetchWord();
    const uint16_t destination = FetchWord();
    const uint16_t count = FetchWord();
    Resume();
    m_pVars->Move(source, destination, count);
    return true;
}

bool CScenarioEngine::CmdIfCompare() {
    Resume();
    while (true) {
        const int32_t left = FetchValue();
        const uint8_t op = FetchByte();
        const int32_t right = FetchValue();
        if (!m_reader.ok()) return true;
        bool holds = false;
        switch (op) {
        case 0: holds = left == right; break;
        case 1: holds = left < right; break;
        case 2: holds = left <= right; break;
        case 3: holds = left > right; break;
        case 4: holds = left >= right; break;
        case 5: holds = left != right; break;
        default: break;
        }
        // A false comparison ends the command; nothing after it is read.
        if (!holds) return true;
        const uint8_t action = FetchByte();
        if (action == 0) {
            const uint16_t label = FetchWord();
            if (!m_reader.ok()) return true;
            JumpToLabel(label);
            return false;
        }
        if (action == 1) {
            const uint16_t var = FetchWord();
            const int32_t value = FetchValue();
            if (m_reader.ok()) m_pVars->Set(var, value);
            return true;
        }
        if (action == 255 || !m_reader.ok()) return true;
    }
}
