#pragma once
// The wait commands: input waits, timed waits and the stopwatch, wait cursors,
// read marks and message flags.
#include <cstdint>

class CDispatchTable;
class CScenarioEngine;

class CWaitCommands {
public:
    explicit CWaitCommands(CScenarioEngine& engine);
    void Register(CDispatchTable& table);

private:
    bool CmdWaitInput();
    bool CmdSetWaitCursors();
    bool CmdTestReadMark();
    bool CmdSetReadMark();
    bool CmdAllocMessageFlags();
    bool CmdGetMessageFlag();
    bool CmdWait();
    bool CmdStartStopwatch();
    bool CmdWaitStopwatch();
    bool CmdGetStopwatch();
    bool CmdHalt();
    void StartTimer(int32_t ms);

    int32_t m_nStopwatchOffset = 0;
    uint32_t m_dwStopwatchBase = 0;

    CScenarioEngine& m_e;
};
