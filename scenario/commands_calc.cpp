#include "scenario/commands_calc.h"
#include "core/system_messages.h"
#include "state/flag_array.h"
#include "state/var_array.h"
#include "scenario/dispatch_table.h"
#include "scenario/scenario_engine.h"
#include "scenario/value_operand.h"

#include <climits>

namespace {

// Truncating division and remainder with the two cases C++ leaves undefined
// given results: by zero 0, and INT_MIN / -1 wraps to INT_MIN (remainder 0).
int32_t Divide(int32_t a, int32_t b) {
    if (b == 0) return 0;
    if (a == INT32_MIN && b == -1) return INT32_MIN;
    return a / b;
}

int32_t Remainder(int32_t a, int32_t b) {
    // Any number divided by -1 leaves 0, so this one test also covers INT_MIN % -1, which C++
    // leaves undefined.
    if (b == 0 || b == -1) return 0;
    return a % b;
}

// Reads the same 32 bits as a signed number: 0xffffffff becomes -1. Division and remainder need
// the sign, which the unsigned sums do not carry.
int32_t Wrap(uint32_t v) { return int32_t(v); }

}  // namespace

CCalcCommands::CCalcCommands(CScenarioEngine& engine) : m_e(engine) {}

void CCalcCommands::Register(CDispatchTable& table) {
    table.Bind<&CCalcCommands::CmdSetFlagCount>(0x30, *this);
    table.Bind<&CCalcCommands::CmdSetFlag>(0x31, *this);
    table.Bind<&CCalcCommands::CmdSetFlagRange>(0x32, *this);
    table.Bind<&CCalcCommands::CmdIfFlag>(0x33, *this);
    table.Bind<&CCalcCommands::CmdCopyFlags>(0x34, *this);
    table.Bind<&CCalcCommands::CmdDefinePattern>(0x35, *this);
    table.Bind<&CCalcCommands::CmdIfPattern>(0x36, *this);
    // Shares its handler with 0x33, as 0x3c does with 0x36; the handler tells them apart by
    // m_nState.
    table.Bind<&CCalcCommands::CmdIfFlag>(0x3b, *this);
    table.Bind<&CCalcCommands::CmdIfPattern>(0x3c, *this);
    table.Bind<&CCalcCommands::CmdSetVarCount>(0x40, *this);
    table.Bind<&CCalcCommands::CmdSetVar>(0x41, *this);
    table.Bind<&CCalcCommands::CmdIncVar>(0x42, *this);
    table.Bind<&CCalcCommands::CmdDecVar>(0x43, *this);
    table.Bind<&CCalcCommands::CmdCalcVar>(0x44, *this);
    table.Bind<&CCalcCommands::CmdFillVars>(0x45, *this);
    table.Bind<&CCalcCommands::CmdCopyVars>(0x46, *this);
    table.Bind<&CCalcCommands::CmdIfCompare>(0x47, *this);
}

bool CCalcCommands::CmdSetFlagCount() {
    const uint16_t n = m_e.FetchWord();
    m_e.Resume();
    // The operand is the highest index, not the count: 0 asks for 1 flag and 65535 for 65536,
    // which would not fit the 16-bit word.
    if (!m_e.m_pFlags->Resize(int(n) + 1)) m_e.Fail(MSG_FLAG_ALLOC_FAILED);
    return true;
}

bool CCalcCommands::CmdSetFlag() {
    const uint16_t flag = m_e.FetchWord();
    const uint8_t mode = m_e.FetchByte();
    m_e.Resume();
    m_e.m_pFlags->Set(flag, mode);
    return true;
}

bool CCalcCommands::CmdSetFlagRange() {
    const uint16_t first = m_e.FetchWord();
    const uint16_t last = m_e.FetchWord();
    const uint8_t mode = m_e.FetchByte();
    m_e.Resume();
    m_e.m_pFlags->SetRange(first, last, mode);
    return true;
}

bool CCalcCommands::CmdIfFlag() {
    // Opcode 0x33 jumps when the flag is set, 0x3b when it is clear.
    const bool whenSet = m_e.m_nState == 0x33;
    const uint16_t flag = m_e.FetchWord();
    const uint16_t label = m_e.FetchWord();
    m_e.Resume();
    if (m_e.m_pFlags->Get(flag) != whenSet) return true;
    m_e.JumpToLabel(label);
    return false;
}

bool CCalcCommands::CmdCopyFlags() {
    const uint16_t source = m_e.FetchWord();
    const uint16_t destination = m_e.FetchWord();
    const uint16_t count = m_e.FetchWord();
    m_e.Resume();
    m_e.m_pFlags->Move(source, destination, count);
    return true;
}

bool CCalcCommands::CmdDefinePattern() {
    const uint8_t index = m_e.FetchByte();
    // The rest of the instruction, measured from its real header size.
    const auto bytes = m_e.FetchText();
    m_e.Resume();
    m_e.m_pFlags->SetPattern(index, bytes.data(), bytes.size());
    return true;
}

bool CCalcCommands::CmdIfPattern() {
    const uint8_t index = m_e.FetchByte();
    // Only 0x3c carries a mode byte. Fetching one for 0x36 would swallow half of the label that
    // follows.
    const uint8_t mode = m_e.m_nState == 0x3c ? m_e.FetchByte() : 0;
    const uint16_t label = m_e.FetchWord();
    m_e.Resume();
    if (!m_e.m_pFlags->TestPattern(index, mode)) return true;
    m_e.JumpToLabel(label);
    return false;
}

bool CCalcCommands::CmdSetVarCount() {
    const uint16_t n = m_e.FetchWord();
    m_e.Resume();
    if (!m_e.m_pVars->Resize(int(n) + 1)) m_e.Fail(MSG_VAR_ALLOC_FAILED);
    return true;
}

bool CCalcCommands::CmdSetVar() {
    const uint16_t var = m_e.FetchWord();
    const int32_t value = m_e.FetchValue();
    m_e.Resume();
    m_e.m_pVars->Set(var, value);
    return true;
}

bool CCalcCommands::CmdIncVar() {
    const uint16_t var = m_e.FetchWord();
    m_e.Resume();
    m_e.m_pVars->Inc(var);
    return true;
}

bool CCalcCommands::CmdDecVar() {
    const uint16_t var = m_e.FetchWord();
    m_e.Resume();
    m_e.m_pVars->Dec(var);
    return true;
}

// Evaluates a list of operator and value pairs, ended by a byte above 4: 0 adds, 1 subtracts, 2
// multiplies, 3 divides, 4 takes the remainder. For 2 + 3 * 4 closed by 255, the 2 goes straight
// into sum, the 3 waits in term because a multiplication follows, term becomes 12, and the result
// is 2 + 12 = 14.
bool CCalcCommands::CmdCalcVar() {
    const uint16_t var = m_e.FetchWord();
    // Multiplicative operators bind first: a pending term collects them until
    // an additive operator (or the end) moves it into the sum. Unsigned
    // arithmetic gives the wrap-around the scenarios expect.
    uint32_t sum = 0, term = 0;
    while (m_e.m_reader.ok()) {
        const uint8_t op = m_e.FetchByte();
        if (op > 4) break;
        const int32_t value = m_e.FetchValue();
        const uint8_t next = m_e.m_reader.PeekByte().value_or(0xff);
        // Looks one operator ahead without consuming it. A low half of 2 or more keeps the value
        // in term; the closing byte 255 lands here too, so the last term is added after the loop.
        if ((next & 0x0f) >= 2) {
            switch (op) {
            case 0: term = uint32_t(value); break;
            // A subtracted term is stored negated, so that it can later simply be added: in 10 - 6
            // / 4 the term is -6, then -1, and the sum is 9.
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
            // The term is now part of the sum; left standing, it would be counted again at the
            // end.
            term = 0;
        }
    }
    m_e.Resume();
    m_e.m_pVars->Set(var, Wrap(sum + term));
    return true;
}

bool CCalcCommands::CmdFillVars() {
    const uint16_t first = m_e.FetchWord();
    const uint16_t last = m_e.FetchWord();
    const uint32_t raw = m_e.FetchDword();
    m_e.Resume();
    // For a random operand this call uses up one draw of the shared sequence, so leaving it out
    // would shift all later draws.
    const int32_t value = m_e.ResolveValue(raw);
    if (!(raw & VALUE_RANDOM_BIT)) {
        // Both ends belong to the range: first 3 and last 5 make 3 variables.
        m_e.m_pVars->Fill(first, int(last) - int(first) + 1, value);
        return true;
    }
    // Every variable gets a fresh draw; the first resolution above is discarded.
    for (int n = first; n <= int(last); ++n) m_e.m_pVars->Set(n, m_e.ResolveValue(raw));
    return true;
}

bool CCalcCommands::CmdCopyVars() {
    const uint16_t source = m_e.FetchWord();
    const uint16_t destination = m_e.FetchWord();
    const uint16_t count = m_e.FetchWord();
    m_e.Resume();
    m_e.m_pVars->Move(source, destination, count);
    return true;
}

bool CCalcCommands::CmdIfCompare() {
    m_e.Resume();
    // Each pass reads one comparison, and an action other than 0, 1 or 255 goes on to the next, so
    // a chain works as a logical and. For "v > 3 and v < 9, then jump" the stream holds v, 3, 3,
    // action 2, then v, 1, 9, action 0 and the label.
    while (true) {
        const int32_t left = m_e.FetchValue();
        const uint8_t op = m_e.FetchByte();
        const int32_t right = m_e.FetchValue();
        if (!m_e.m_reader.ok()) return true;
        // An operator above 5 leaves this false and so ends the command like a comparison that
        // fails.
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
        const uint8_t action = m_e.FetchByte();
        if (action == 0) {
            const uint16_t label = m_e.FetchWord();
            // A label cut off by the end of the data must not be jumped to; the command then ends
            // without a jump.
            if (!m_e.m_reader.ok()) return true;
            m_e.JumpToLabel(label);
            return false;
        }
        if (action == 1) {
            const uint16_t var = m_e.FetchWord();
            const int32_t value = m_e.FetchValue();
            // The variable keeps its old value when the operands could not be read in full.
            if (m_e.m_reader.ok()) m_e.m_pVars->Set(var, value);
            return true;
        }
        if (action == 255 || !m_e.m_reader.ok()) return true;
    }
}
