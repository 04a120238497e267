#pragma once
// The external program and document commands, and the wait for the program.
#include <memory>

class CDispatchTable;
class CScenarioEngine;
namespace platform {
class Process;
};

class CExternalCommands {
public:
    explicit CExternalCommands(CScenarioEngine& engine);
    ~CExternalCommands();
    void Register(CDispatchTable& table);
    // The engine's wait in state 0x09: true once the program has ended.
    bool PollProgram();

private:
    bool CmdRunProgram();
    bool CmdShellOpen();

    // The program command 0x09 started, until it ends.
    std::unique_ptr<platform::Process> m_pProgram;

    CScenarioEngine& m_e;
};
