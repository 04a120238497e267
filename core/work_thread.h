#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

// One worker thread: start, poll for its end, close. Nothing of the game's own
// state is reached from it; callers that need the per-pass update during a
// blocking loop call it on the window's thread instead.
class CWorkThread {
public:
    using Procedure = uint32_t (*)(void* argument);

    CWorkThread() = default;
    ~CWorkThread();
    CWorkThread(const CWorkThread&) = delete;
    CWorkThread& operator=(const CWorkThread&) = delete;

    bool Start(Procedure procedure, void* argument);
    // Waits for a thread that has finished and forgets it.
    void Close();
    bool IsFinished();

    uint8_t m_bRunning = 0;
    uint32_t m_dwThreadId = 0;

private:
    std::unique_ptr<std::thread> m_thread;
    std::shared_ptr<std::atomic<bool>> m_done;
};
