/*
 * Submit merges chunks by index into one pending map, and CommitPending empties that map into a
 * single journal commit, called by Submit itself or by Run on the writer thread. m_lock guards the
 * map, the size and the queue flags but is let go during the disk write, so Submit can keep
 * queueing meanwhile. m_wake tells the thread of work or a stop; m_done tells Flush and SetFault
 * that a commit has ended.
 */
#include "resources/save_file_writer.h"

CSaveFileWriter::CSaveFileWriter(std::unique_ptr<platform::JournaledFile> file) : m_pFile(std::move(file)) {}

CSaveFileWriter::~CSaveFileWriter() { SetBackground(false); }

void CSaveFileWriter::SetBackground(bool on) {
    if (on == m_thread.joinable()) return;
    if (on) {
        m_bStop = false;
        m_thread = std::thread([this] { Run(); });
        return;
    }
    {
        // Set under the lock, so that Run cannot test its wait condition, miss the stop and then
        // sleep through the notification.
        std::lock_guard<std::mutex> hold(m_lock);
        m_bStop = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

bool CSaveFileWriter::Submit(uint64_t size, std::vector<platform::FileChunk> chunks) {
    std::unique_lock<std::mutex> hold(m_lock);
    for (auto& c : chunks) m_pending[c.index] = std::move(c.bytes);
    m_size = size;
    const bool background = m_thread.joinable();
    const bool ok = background || CommitPending(hold);
    if (background) {
        m_bQueued = true;
        m_wake.notify_one();
    }
    // The exchange stands on the left so that it runs even when ok is false: a failure is reported
    // once.
    return !m_bFailed.exchange(false) && ok;
}

bool CSaveFileWriter::Flush() {
    std::unique_lock<std::mutex> hold(m_lock);
    m_done.wait(hold, [this] { return !m_bQueued && !m_bBusy; });
    return !m_bFailed.exchange(false);
}

void CSaveFileWriter::SetFault(std::function<bool(int step)> fault) {
    std::unique_lock<std::mutex> hold(m_lock);
    m_done.wait(hold, [this] { return !m_bQueued && !m_bBusy; });
    m_pFile->SetFault(std::move(fault));
}

bool CSaveFileWriter::CommitPending(std::unique_lock<std::mutex>& hold) {
    // A commit that takes a change back can make the file shorter: chunks of
    // the longer file that failed before have nothing left to land on.
    const auto chunkCount = uint32_t((m_size + platform::JOURNAL_CHUNK_BYTES - 1) / platform::JOURNAL_CHUNK_BYTES);
    m_pending.erase(m_pending.lower_bound(chunkCount), m_pending.end());
    std::vector<platform::FileChunk> chunks;
    chunks.reserve(m_pending.size());
    for (auto& [index, bytes] : m_pending) chunks.push_back({index, std::move(bytes)});
    m_pending.clear();
    const uint64_t size = m_size;
    // Cleared before the unlock: a Submit during the write sets it again and so gets its own
    // commit.
    m_bQueued = false;
    m_bBusy = true;
    hold.unlock();
    const bool ok = m_pFile->Commit(size, chunks);
    hold.lock();
    m_bBusy = false;
    // Newer bytes of a chunk, queued meanwhile, win over the ones that failed.
    if (!ok)
        for (auto& c : chunks) m_pending.try_emplace(c.index, std::move(c.bytes));
    m_done.notify_all();
    return ok;
}

void CSaveFileWriter::Run() {
    std::unique_lock<std::mutex> hold(m_lock);
    for (;;) {
        m_wake.wait(hold, [this] { return m_bQueued || m_bStop; });
        // The lock is still held here, so a Flush woken by m_done cannot read m_bFailed before it
        // is set.
        if (m_bQueued && !CommitPending(hold)) m_bFailed = true;
        if (m_bStop && !m_bQueued) return;
    }
}
