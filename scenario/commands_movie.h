#pragma once
// The movie command: the engine waits while the movie plays; its end (or a
// click that stops it) resumes the engine through the main window.

class CDispatchTable;
class CScenarioEngine;

class CMovieCommands {
public:
    explicit CMovieCommands(CScenarioEngine& engine) : m_e(engine) {}
    void Register(CDispatchTable& table);

private:
    bool CmdPlayMovie();

    CScenarioEngine& m_e;
};
