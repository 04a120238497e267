#include "core/work_thread.h"

CWorkThread::~CWorkThread() {
    // A thread still running at this point is waited for rather than left to
    // outlive its argument.
    if (m_thread && m_thread->joinable()) m_thread->join();
}

bool CWorkThread::Start(Procedure procedure, void* argument) {
    Close();
    if (m_thread && m_thread->joinable()) m_thread->join();
    auto done = std::make_shared<std::atomic<bool>>(false);
    try {
        m_thread = std::make_unique<std::thread>([procedure, argument, done] {
            procedure(argument);
            done->store(true, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        m_thread.reset();
        return false;
    }
    m_done = done;
    static std::atomic<uint32_t> nextId{1};
    m_dwThreadId = nextId++;
    m_bRunning = 1;
    return true;
}

void CWorkThread::Close() {
    if (m_thread && m_done && m_done->load(std::memory_order_acquire)) {
        m_thread->join();
        m_thread.reset();
        m_done.reset();
    }
}

bool CWorkThread::IsFinished() {
    if (!m_thread || !m_bRunning || !m_done || m_done->load(std::memory_order_acquire)) {
        m_bRunning = 0;
        return true;
    }
    return false;
}
