#pragma once
// The frame-animation player: a whole .Kan file in memory, a small command list
// inside it (decode, show, end, sound, jumps), and two 800x600 frame buffers
// that take turns, one shown while the next is decoded.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/rect.h"
#include "graphics/surface.h"

// What the player needs from the stage that owns it.
class CKanHost {
public:
    virtual ~CKanHost() = default;
    // The whole file from the image set; false when it is missing.
    virtual bool ReadKanFile(const char* name, std::vector<uint8_t>& out) = 0;
    // The stage's shown slot, null when absent; the player writes its frame there when it ends.
    virtual CSurface* KanTargetSlot() = 0;
    // Repaints the whole window at once: a new frame is shown.
    virtual void RepaintKanWindow() = 0;
    // Repaints a rectangle of the shown slot at once.
    virtual void RepaintKanSlot(const Rect& slotRect) = 0;
    // A sound-effect command: slot 0..31, looping or once.
    virtual void PlayKanSound(int slot, bool loop) = 0;
    // The game clock (multimedia time minus the time paused), which Step is given as now.
    virtual uint32_t KanGameClock() = 0;
};

class CKanPlayer {
public:
    // Commands sit at 16 + 8 x pc up to the frame table at 0x2000.
    static constexpr uint32_t FIRST_PC = 1;
    static constexpr uint32_t LAST_PC = 1021;
    static constexpr uint32_t FRAME_TABLE = 0x2000;
    // A step that runs this many commands without showing a frame is in a loop that never shows one.
    static constexpr int MAX_COMMANDS_PER_STEP = 4096;

    explicit CKanPlayer(CKanHost* host) : m_pHost(host) {}
    virtual ~CKanPlayer() = default;
    CKanPlayer(const CKanPlayer&) = delete;
    CKanPlayer& operator=(const CKanPlayer&) = delete;

    bool Load(const char* name);
    bool LoadFile(const char* name);
    void Start(uint32_t selector);
    // Runs commands until one waits or ends; true when a frame was shown.
    bool Step(uint32_t now);
    // Writes the last shown frame into the shown slot and stops.
    void CommitFrame();
    void Stop();
    void Close() { Reset(); }
    void Reset();

    bool IsLoaded() const { return m_bLoaded != 0; }
    bool IsPlaying() const { return m_bPlaying != 0; }
    bool IsFinished() const { return m_bFinished != 0; }
    uint32_t Pc() const { return m_nPc; }
    // The buffer last shown (the picture the stage presents while playing); null when nothing is loaded.
    const CSurface* ShownFrame() const;
    uint32_t ShownFrameNumber() const { return m_Buffers[m_nLastShown].frame; }

private:
    struct FrameBuffer {
        uint8_t ready = 0;
        uint32_t frame = 0;
        std::unique_ptr<CSurface> surface;
    };
    // Frame k's decoder and data offset; false when its table entry or its data lie outside the file.
    bool FrameEntry(uint32_t k, uint32_t& decoder, size_t& offset) const;
    bool DecodeFrame(FrameBuffer& buffer, uint32_t k, bool full);
    // False for a frame the file does not hold.
    bool DecodeInto(uint32_t k);
    bool Flip();
    // The end command: the frame shown goes into the shown slot.
    void End(bool finished);

    CKanHost* m_pHost;
    FrameBuffer m_Buffers[2];
    std::vector<uint8_t> m_Data;
    uint8_t m_bLoaded = 0, m_bFinished = 0, m_bPlaying = 0;
    uint32_t m_nPc = 0;
    uint32_t m_nIndex = 0;
    uint32_t m_nSelector = 0;
    uint32_t m_dwLastShow = 0;
    uint32_t m_dwInterval = 0;
    uint32_t m_dwDecodeTime = 0;
    uint32_t m_nLastShown = 0;
};
