/*
 * Starts child programs with posix_spawn and collects their exit status with waitpid. Start yields
 * a Process holding the child's pid; Poll checks it without blocking, Wait blocks, and both record
 * the end in the same fields. OpenDocument builds on this: it checks its argument, starts xdg-open
 * and leaves the waiting to a detached thread.
 */
#include "platform/process.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace platform {

std::optional<Process> Process::Start(const std::string& path, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    // With no args, the path itself serves as args[0].
    if (argv.empty()) argv.push_back(const_cast<char*>(path.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp only for bare names (the desktop viewer); a path is taken as given.
    const bool bare = path.find('/') == std::string::npos;
    const int rc = bare ? posix_spawnp(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ)
                        : posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) return std::nullopt;
    return Process(pid);
}

bool Process::Poll() {
    // A reaped pid may be given to another process, so it is not waited on again.
    if (m_ended) return true;
    int status = 0;
    const pid_t r = waitpid(m_pid, &status, WNOHANG);
    if (r == m_pid) {
        m_ended = true;
        // A child killed by a signal has no exit status and yields -1.
        m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    } else if (r < 0 && errno != EINTR) {
        m_ended = true;
    }
    return m_ended;
}

int Process::Wait() {
    while (!m_ended) {
        int status = 0;
        const pid_t r = waitpid(m_pid, &status, 0);
        if (r == m_pid) {
            m_ended = true;
            m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        } else if (r < 0 && errno != EINTR) {
            // An error such as ECHILD ends the loop with the exit code still -1; an interrupted
            // wait is repeated.
            m_ended = true;
        }
    }
    return m_exitCode;
}

bool OpenDocument(const std::string& pathOrUrl) {
    const bool url = pathOrUrl.rfind("http://", 0) == 0 || pathOrUrl.rfind("https://", 0) == 0;
    if (!url) {
        struct stat st {};
        if (stat(pathOrUrl.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    }
    // A leading '-' would be read as an option by the viewer.
    const std::string arg = (!url && pathOrUrl[0] == '-') ? "./" + pathOrUrl : pathOrUrl;
    auto p = Process::Start("xdg-open", {"xdg-open", arg});
    if (!p) return false;
    // Reap the viewer's launcher in the background so it leaves no zombie.
    std::thread([proc = *p]() mutable { proc.Wait(); }).detach();
    return true;
}

}  // namespace platform
