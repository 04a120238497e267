#pragma once
// Carries the save file's commits to the disk in the order they were made:
// on the caller's thread, or on a writer thread of its own that touches
// nothing but the chunk copies it is handed, so the window never waits for a
// disk. Commits queued while the writer is busy land together. Chunks that a
// failed commit could not land ride with the next commit.
#include "platform/files/journaled_file.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CSaveFileWriter {
public:
    explicit CSaveFileWriter(std::unique_ptr<platform::JournaledFile> file);
    // Lands what is queued, then stops the thread.
    ~CSaveFileWriter();
    CSaveFileWriter(const CSaveFileWriter&) = delete;
    CSaveFileWriter& operator=(const CSaveFileWriter&) = delete;

    // Off: each commit is made before Submit returns (the headless host and
    // tests, where everything must happen in a fixed order). Turning it off
    // waits for the writer.
    void SetBackground(bool on);
    // The file becomes size bytes long with these chunks. False when this
    // commit failed (in the foreground) or an earlier one failed and was not
    // told yet (in the background); what failed is tried again with this one.
    bool Submit(uint64_t size, std::vector<platform::FileChunk> chunks);
    // Waits until every commit queued so far has been tried; false when one
    // failed and was not told yet.
    bool Flush();
    // True once after a background commit failed and nothing told it yet; never waits.
    bool TakeFailure() { return m_bFailed.load(std::memory_order_relaxed) && m_bFailed.exchange(false); }

    // Tests: waits for the writer, then makes chosen steps of later commits fail.
    void SetFault(std::function<bool(int step)> fault);

private:
    void Run();
    // Commits what is pending; the lock is held on entry and on return.
    bool CommitPending(std::unique_lock<std::mutex>& hold);

    std::unique_ptr<platform::JournaledFile> m_pFile;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::map<uint32_t, std::vector<uint8_t>> m_pending;  // chunk index: its newest bytes not yet landed
    uint64_t m_size = 0;
    bool m_bQueued = false;   // a commit waits for the writer
    bool m_bBusy = false;     // the writer is committing
    std::atomic<bool> m_bFailed{false};  // a background commit failed and nothing told it yet
    bool m_bStop = false;
    std::thread m_thread;
};
