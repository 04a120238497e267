// The headless host's sound card: mixes in real time so that sounds end when a
// player would hear them end, and can keep what it mixed as a WAVE file.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/audio/audio_device.h"

namespace platform {

namespace {

constexpr size_t BLOCK_FRAMES = 512;

void PutLe16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); }
// Low half first, so the bytes come out little-endian on any host: 44100 (0xAC44) is stored as 44
// AC 00 00.
void PutLe32(uint8_t* p, uint32_t v) { PutLe16(p, uint16_t(v)); PutLe16(p + 2, uint16_t(v >> 16)); }

class WaveRecorder {
public:
    bool Start(const std::string& path, uint32_t rate) {
        m_file = std::fopen(path.c_str(), "wb");
        if (!m_file) return false;
        m_rate = rate;
        // Zeros hold the header's place, since the sizes are known only when Finish writes the
        // real one over them.
        uint8_t header[44] = {};
        return std::fwrite(header, 1, sizeof header, m_file) == sizeof header;
    }
    bool IsRecording() const { return m_file != nullptr; }
    uint32_t Rate() const { return m_rate; }
    void Append(const std::vector<int16_t>& samples) {
        if (!m_file) return;
        std::vector<uint8_t> bytes(samples.size() * 2);
        for (size_t i = 0; i < samples.size(); ++i) PutLe16(&bytes[2 * i], uint16_t(samples[i]));
        // Counts what fwrite reports as written, so a short write does not inflate the sizes in
        // the header.
        m_bytes += std::fwrite(bytes.data(), 1, bytes.size(), m_file);
    }
    void Finish() {
        if (!m_file) return;
        // The header's sizes are 32-bit while m_bytes is 64-bit, so a longer recording is capped
        // rather than wrapped, with room for the 36 added below. One second at 44100 Hz gives data
        // 176400 and a RIFF size of 176436.
        uint32_t data = m_bytes > 0xFFFFFFF0u - 36 ? 0xFFFFFFF0u - 36 : uint32_t(m_bytes);
        uint8_t h[44];
        std::memcpy(h, "RIFF", 4);
        PutLe32(h + 4, 36 + data);
        std::memcpy(h + 8, "WAVEfmt ", 8);
        PutLe32(h + 16, 16);
        PutLe16(h + 20, 1);
        PutLe16(h + 22, 2);
        PutLe32(h + 24, m_rate);
        PutLe32(h + 28, m_rate * 4);
        PutLe16(h + 32, 4);
        PutLe16(h + 34, 16);
        std::memcpy(h + 36, "data", 4);
        PutLe32(h + 40, data);
        std::fseek(m_file, 0, SEEK_SET);
        std::fwrite(h, 1, sizeof h, m_file);
        std::fclose(m_file);
        m_file = nullptr;
    }

private:
    std::FILE* m_file = nullptr;
    uint32_t m_rate = 0;
    uint64_t m_bytes = 0;
};

class NullAudioDevice : public AudioDevice {
public:
    explicit NullAudioDevice(std::string recordPath) : m_recordPath(std::move(recordPath)) {}
    ~NullAudioDevice() override {
        // The thread appends to the recorder without a lock, so it must be joined before the file
        // is finished.
        Close();
        m_recorder.Finish();
    }

    bool Open(uint32_t rate) override {
        // Assigning to a std::thread that is still joinable ends the program, so the old one is
        // joined first. Close leaves the recorder alone, and a reopen goes on in the same file.
        Close();
        if (!m_recordPath.empty() && !m_recorder.IsRecording() && !m_recorder.Start(m_recordPath, rate))
            m_recordPath.clear();
        // One file has one rate: a reopen while recording keeps the first.
        m_mixer.SetOutputRate(m_recorder.IsRecording() ? m_recorder.Rate() : rate);
        m_stop = false;
        m_thread = std::thread([this] { Run(); });
        return true;
    }

    void Close() override {
        if (!m_thread.joinable()) return;
        {
            std::lock_guard lock(m_wakeLock);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    bool IsOpen() const override { return m_thread.joinable(); }

private:
    void Run() {
        using Clock = std::chrono::steady_clock;
        const uint32_t rate = m_mixer.OutputRate();
        const auto start = Clock::now();
        uint64_t mixed = 0;
        std::vector<int16_t> block(BLOCK_FRAMES * 2);
        std::unique_lock lock(m_wakeLock);
        while (!m_stop) {
            // Counted from the start, not from the previous block, so late wakes do not add up:
            // after 512 frames at 44100 Hz the next block is due at 11609 microseconds. When
            // mixing has fallen behind, the time is already past and the wait returns at once.
            auto due = start + std::chrono::microseconds(mixed * 1000000 / rate);
            if (m_wake.wait_until(lock, due, [this] { return m_stop; })) break;
            // Mixing runs unlocked so that Close can set m_stop meanwhile; the block in hand is
            // still finished before the thread ends.
            lock.unlock();
            m_mixer.Render(block.data(), BLOCK_FRAMES);
            m_recorder.Append(block);
            mixed += BLOCK_FRAMES;
            lock.lock();
        }
    }

    std::string m_recordPath;
    WaveRecorder m_recorder;
    std::thread m_thread;
    std::mutex m_wakeLock;
    std::condition_variable m_wake;
    bool m_stop = false;
};

}  // namespace

std::unique_ptr<AudioDevice> CreateNullAudioDevice(const std::string& recordPath) {
    return std::make_unique<NullAudioDevice>(recordPath);
}

}  // namespace platform
