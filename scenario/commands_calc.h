/*
 * Each handler takes no arguments and reports only a bool, and the class holds its engine by
 * reference, so the engine has to outlive the object.
 */
#pragma once
// The flag and variable commands: counts, setting, ranges, patterns, arithmetic and comparisons.
class CDispatchTable;
class CScenarioEngine;

class CCalcCommands {
public:
    explicit CCalcCommands(CScenarioEngine& engine);
    void Register(CDispatchTable& table);

private:
    bool CmdSetFlagCount();
    bool CmdSetFlag();
    bool CmdSetFlagRange();
    bool CmdIfFlag();
    bool CmdCopyFlags();
    bool CmdDefinePattern();
    bool CmdIfPattern();
    bool CmdSetVarCount();
    bool CmdSetVar();
    bool CmdIncVar();
    bool CmdDecVar();
    bool CmdCalcVar();
    bool CmdFillVars();
    bool CmdCopyVars();
    bool CmdIfCompare();

    CScenarioEngine& m_e;
};
