// The wait commands: input waits, timed waits and the stopwatch, wait cursors,
// read marks and message flags.
#include "scenario/commands_wait.h"
#include "core/frame_timer.h"
#include "core/game_app.h"
#include "core/system_messages.h"
#include "resources/save_file.h"
#include "state/bit_table.h"
#include "state/flag_array.h"
#include "state/var_array.h"
#include "scenario/dispatch_table.h"
#include "scenario/engine_window.h"
#include "scenario/scenario_engine.h"

namespace {

// Ids beyond 2^24 would make the mark table grow by gigabytes.
constexpr uint32_t MAX_MARK_ID = 1u << 24;
// Counts at or past this limit are refused, which also keeps int(count) + 1 in
// CmdAllocMessageFlags from overflowing.
constexpr uint32_t MAX_MESSAGE_FLAGS = 1u << 24;

}  // namespace

CWaitCommands::CWaitCommands(CScenarioEngine& engine) : m_e(engine) {}

void CWaitCommands::Register(CDispatchTable& table) {
    table.Bind<&CWaitCommands::CmdWaitInput>(0x8d, *this);
    table.Bind<&CWaitCommands::CmdTestReadMark>(0xa3, *this);
    table.Bind<&CWaitCommands::CmdSetReadMark>(0xa4, *this);
    table.Bind<&CWaitCommands::CmdAllocMessageFlags>(0xa5, *this);
    table.Bind<&CWaitCommands::CmdGetMessageFlag>(0xa7, *this);
    table.Bind<&CWaitCommands::CmdSetWaitCursors>(0xbd, *this);
    table.Bind<&CWaitCommands::CmdWait>(0xf1, *this);
    table.Bind<&CWaitCommands::CmdStartStopwatch>(0xfa, *this);
    table.Bind<&CWaitCommands::CmdWaitStopwatch>(0xfb, *this);
    table.Bind<&CWaitCommands::CmdGetStopwatch>(0xfc, *this);
    table.Bind<&CWaitCommands::CmdHalt>(0xff, *this);
}

// The cases are tried in a fixed order: a pending interrupt, mode 0, skipping, auto mode, and last
// the plain wait for input. An earlier case hides the later ones, so moving one changes which wait
// the player gets.
bool CWaitCommands::CmdWaitInput() {
    const uint8_t mode = m_e.FetchByte();
    m_e.FetchValue();  // the time is read and not used
    m_e.FlushInput();
    // Drops the deadline of an earlier auto wait; of the cases below, only auto mode sets a new
    // one.
    m_e.m_dwAutoDeadline = 0;
    // Tested before the mode, so an interrupt ends even a mode 0 wait at once and turns the
    // backlog on, which mode 0 otherwise leaves alone.
    if (m_e.m_bInterruptPending) {
        theApp.m_bBacklogOn = 1;
        m_e.EndWait();
        return true;
    }
    // Mode 0 returns before skipping and auto mode are looked at, so neither shortens this wait
    // here.
    if (mode == 0) {
        m_e.ShowCursor(m_e.m_waitCursors[0]);
        m_e.m_nState = CScenarioEngine::WAIT_CLICK;
        return true;
    }
    if (m_e.m_bQuickSaveInWaits && m_e.m_pWindow) {
        m_e.m_pWindow->SetQuickSaveEnabled(true);
        m_e.m_pWindow->SetQuickLoadEnabled(true);
    }
    theApp.m_bBacklogOn = 1;
    if (m_e.IsSkipActive()) {
        m_e.ShowCursor(m_e.m_waitCursors[2]);
        m_e.EndWait();
        return true;
    }
    if (m_e.m_bAutoMode) {
        m_e.SetAutoDeadline();
        m_e.ShowCursor(m_e.m_waitCursors[1]);
        // While the sound reports a voice state other than 0, the wait starts in the voice state
        // instead of the plain auto state.
        m_e.m_nState = m_e.m_sound.GetVoiceState() ? CScenarioEngine::WAIT_AUTO_VOICE : CScenarioEngine::WAIT_AUTO;
        m_e.m_nInputHold = 1;
        return true;
    }
    m_e.ShowCursor(m_e.m_waitCursors[0]);
    m_e.m_nState = CScenarioEngine::WAIT_INPUT;
    m_e.m_nInputHold = 1;
    return true;
}

bool CWaitCommands::CmdSetWaitCursors() {
    // The loop variable is a reference, so the fetched ids land in the engine's own array.
    // CmdWaitInput shows entry 0 for click and input waits, 1 in auto mode and 2 while skipping.
    for (int& id : m_e.m_waitCursors) id = m_e.FetchValue();
    m_e.Resume();
    return true;
}

// First half of a pair with CmdSetReadMark: it looks the mark up and remembers its id, and the
// mark is set only later. One id is pending at a time, so testing 5 and then 6 before the set
// command marks 5.
bool CWaitCommands::CmdTestReadMark() {
    const uint32_t id = m_e.FetchDword();
    m_e.Resume();
    // The operand is already fetched and the engine resumed, so an ignored test still lets the
    // scenario go on.
    if (m_e.m_bMarkPending || id >= MAX_MARK_ID) return true;
    const bool read = m_e.m_pMarks->Get(int(id));
    m_e.m_nPendingMark = id;
    m_e.m_bMarkPending = 1;
    // A mark seen before requests read skip, the same bit the player's
    // read-skip command sets; with bit 0 from the message window it skips.
    m_e.SetReadSkip(read);
    if (read) m_e.m_bSkipMode = 0;
    return true;
}

bool CWaitCommands::CmdSetReadMark() {
    m_e.Resume();
    if (!m_e.m_bMarkPending) return true;
    // The id comes from CmdTestReadMark, which accepts only ids below MAX_MARK_ID, so the cast to
    // int keeps its value.
    m_e.m_pMarks->Set(int(m_e.m_nPendingMark), true);
    m_e.m_bMarkPending = 0;
    return true;
}

bool CWaitCommands::CmdAllocMessageFlags() {
    const uint32_t count = m_e.FetchDword();
    m_e.Resume();
    // One flag more than the count makes the count itself a valid index: 100 gives flags 0 to 100.
    // The resize must come first, because loading copies no more bytes than the array holds at
    // that moment.
    if (count >= MAX_MESSAGE_FLAGS || !m_e.m_pMessageFlags->Resize(int(count) + 1) || !LoadMessageFlags(*m_e.m_pMessageFlags, theSaveFile)) {
        m_e.Fail(MSG_MESSAGE_FLAG_ALLOC_FAILED);
    }
    return true;
}

bool CWaitCommands::CmdGetMessageFlag() {
    const uint16_t var = m_e.FetchWord();
    const int32_t index = m_e.FetchValue();
    m_e.Resume();
    // The result has the message flag in bit 0 and keeps bit 1 of the read-skip flags: a set flag
    // with bit 1 on gives 3. The same number goes to the engine and to the variable.
    uint8_t f = m_e.m_pMessageFlags->Get(index) ? 1 : 0;
    if (m_e.GetReadSkipFlags() & 2) f = uint8_t(f + 2);
    m_e.SetReadSkipFlags(f);
    m_e.m_pVars->Set(var, f);
    return true;
}

void CWaitCommands::StartTimer(int32_t ms) {
    // A negative time waits not at all (never about 49 days).
    m_e.m_dwWaitDeadline = theFrameTimer.m_dwNow + uint32_t(ms < 0 ? 0 : ms);
    m_e.m_nState = CScenarioEngine::WAIT_TIMER;
}

bool CWaitCommands::CmdWait() {
    const int32_t time = m_e.FetchValue();
    // A timed wait also restarts the stopwatch at 0, so a following CmdWaitStopwatch counts from
    // the start of this wait and not from its end.
    m_nStopwatchOffset = 0;
    m_dwStopwatchBase = theFrameTimer.m_dwNow;
    StartTimer(time);
    return true;
}

bool CWaitCommands::CmdStartStopwatch() {
    m_nStopwatchOffset = m_e.FetchValue();
    m_dwStopwatchBase = theFrameTimer.m_dwNow;
    m_e.Resume();
    return true;
}

bool CWaitCommands::CmdWaitStopwatch() {
    const int32_t time = m_e.FetchValue();
    // Added in 64 bits, so a large offset and a large time cannot overflow a signed int.
    const int64_t target = int64_t(m_nStopwatchOffset) + (time < 0 ? 0 : time);
    // The deadline counts from the stopwatch's start, not from now, so time already spent is taken
    // off. With offset 0, base 1000 and time 500, a call at 1300 waits until 1500, only 200 more.
    m_e.m_dwWaitDeadline = m_dwStopwatchBase + uint32_t(target);
    m_e.m_nState = CScenarioEngine::WAIT_TIMER;
    return true;
}

bool CWaitCommands::CmdGetStopwatch() {
    const uint16_t var = m_e.FetchWord();
    m_e.Resume();
    // Unsigned arithmetic keeps the elapsed time right when the 32-bit clock wraps: base
    // 0xFFFFFFF0 and now 0x10 give 32, plus the offset.
    m_e.m_pVars->Set(var, int32_t(uint32_t(m_nStopwatchOffset) + theFrameTimer.m_dwNow - m_dwStopwatchBase));
    return true;
}

// The engine stays busy for good: nothing resumes state 0xff.
bool CWaitCommands::CmdHalt() { return true; }

