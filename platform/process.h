#pragma once
// Starting programs and opening documents, always through an argument vector
// (never a shell), so names from game data cannot change what runs.
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A started program; Poll tells whether it has ended.
class Process {
public:
    // Starts the program at path with args (args[0] is the program name); nullopt on failure.
    static std::optional<Process> Start(const std::string& path, const std::vector<std::string>& args);
    // True once the program has ended (its exit status is then in ExitCode).
    bool Poll();
    // Waits for the end; returns the exit code.
    int Wait();
    int ExitCode() const { return m_exitCode; }
    int Pid() const { return m_pid; }

private:
    explicit Process(int pid) : m_pid(pid) {}
    int m_pid;
    bool m_ended = false;
    int m_exitCode = -1;
};

// Opens a regular file or an http/https URL with the desktop's viewer (xdg-open).
// Anything else is refused. The viewer runs on its own; nothing waits for it.
bool OpenDocument(const std::string& pathOrUrl);

}  // namespace platform
