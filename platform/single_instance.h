#pragma once
// One running copy per game title: an flock on a lock file in the user's
// runtime folder. A refused copy asks the running one, over a Unix socket
// beside the lock, to bring its window to the front.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace platform {

class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this process now holds the lock for the title. onRaise runs
    // (on a listener thread) whenever a refused copy asks for the window.
    bool Acquire(const std::string& title, std::function<void()> onRaise);
    // Asks the holder of the title's lock to raise its window; false when none answers.
    static bool AskToRaise(const std::string& title);
    void Release();
    bool IsHeld() const { return m_lockFd >= 0; }

    // The runtime folder and the file names for a title (sanitised, so any title is safe).
    static std::string RuntimeFolder();
    static std::string BaseName(const std::string& title);

private:
    void Listen();

    int m_lockFd = -1;
    int m_listenFd = -1;
    std::string m_socketPath;
    std::function<void()> m_onRaise;
    std::thread m_listener;
    std::atomic<bool> m_stopping{false};
};

}  // namespace platform
