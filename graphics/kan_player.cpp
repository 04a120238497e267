/*
 * Plays a frame animation by interpreting the command list in the loaded file. Loading decodes
 * frames 1 and 2 into the two buffers, Start begins playback, and the owner then calls Step again
 * and again with the game clock. A decode command writes into the buffer at m_nIndex, and a show
 * command makes that buffer the shown one and turns to the other. When playback ends or is
 * committed, the shown frame is copied into the host's slot.
 */
#include "graphics/kan_player.h"

#include <algorithm>
#include <cstring>

#include "graphics/kan_decode.h"
#include "platform/clock.h"

namespace {

// The caller must have checked that four bytes exist at this offset; memcpy allows any alignment.
uint32_t ReadLe32(const std::vector<uint8_t>& data, size_t at) {
    uint32_t v;
    std::memcpy(&v, data.data() + at, 4);
    return v;
}

}  // namespace

void CKanPlayer::Reset() {
    m_Data.clear();
    m_Data.shrink_to_fit();
    for (auto& b : m_Buffers) b = FrameBuffer{};
    m_bLoaded = m_bFinished = m_bPlaying = 0;
    m_nPc = m_nIndex = m_nSelector = 0;
    m_dwLastShow = m_dwInterval = m_dwDecodeTime = 0;
    m_nLastShown = 0;
}

bool CKanPlayer::Load(const char* name) {
    if (m_bLoaded) Reset();
    return LoadFile(name);
}

bool CKanPlayer::LoadFile(const char* name) {
    Reset();
    for (auto& b : m_Buffers) {
        b.surface = std::make_unique<CSurface>();
        if (!b.surface->Create32Bit(KAN_WIDTH, KAN_HEIGHT, false)) {
            Reset();
            return false;
        }
    }
    if (!m_pHost || !name || !m_pHost->ReadKanFile(name, m_Data) || m_Data.empty()) {
        Reset();
        return false;
    }
    // A first or second frame the file does not hold leaves its buffer black and not ready.
    DecodeFrame(m_Buffers[0], 1, true);
    // Both buffers are decoded as full frames whatever decoder the table names, since a later
    // delta frame changes only some pixels of the buffer it lands in.
    DecodeFrame(m_Buffers[1], 2, true);
    m_bLoaded = 1;
    m_nPc = FIRST_PC;
    return true;
}

const CSurface* CKanPlayer::ShownFrame() const { return m_bLoaded ? m_Buffers[m_nLastShown].surface.get() : nullptr; }

bool CKanPlayer::FrameEntry(uint32_t k, uint32_t& decoder, size_t& offset) const {
    if (k < 1) return false;
    // Frame 1 has its entry at 0x2010, its decoder at 0x2014 and its data offset at 0x2018. The
    // 64-bit sum keeps a huge k from wrapping back into the file.
    const uint64_t entry = FRAME_TABLE + uint64_t(k) * 16;
    // The entry's last four bytes are never read, so a file may end before them.
    if (entry + 12 > m_Data.size()) return false;
    decoder = ReadLe32(m_Data, size_t(entry) + 4);
    offset = ReadLe32(m_Data, size_t(entry) + 8);
    return offset < m_Data.size();
}

bool CKanPlayer::DecodeFrame(FrameBuffer& buffer, uint32_t k, bool full) {
    uint32_t decoder;
    size_t offset;
    // Cleared before the lookup, so a frame the file lacks can't be shown from this buffer.
    buffer.ready = 0;
    buffer.frame = k;
    if (!FrameEntry(k, decoder, offset)) return false;
    auto* pixels = reinterpret_cast<uint32_t*>(buffer.surface->Bits());
    if (full || decoder == 0) {
        DecodeKanFullFrame(pixels, m_Data.data() + offset, m_Data.size() - offset, KAN_WIDTH, KAN_HEIGHT);
    } else {
        DecodeKanDeltaFrame(pixels, m_Data.data(), m_Data.size(), offset, KAN_WIDTH, KAN_HEIGHT);
    }
    buffer.ready = 1;
    return true;
}

bool CKanPlayer::DecodeInto(uint32_t k) {
    FrameBuffer& buffer = m_Buffers[m_nIndex];
    // A buffer that already holds frame k is reused, as happens with frames 1 and 2 right after
    // loading.
    if (buffer.ready && buffer.frame == k) return true;
    return DecodeFrame(buffer, k, false);
}

bool CKanPlayer::Flip() {
    if (!m_Buffers[m_nIndex].ready) return false;
    // Set before the repaint, so a host that draws ShownFrame during it gets the new picture.
    m_nLastShown = m_nIndex;
    if (m_pHost) m_pHost->RepaintKanWindow();
    m_nIndex ^= 1;
    return true;
}

// A call during playback changes only the selector; the clock and the command position carry on.
// After a finished end it does nothing until the file is loaded again.
void CKanPlayer::Start(uint32_t selector) {
    if (!m_bLoaded || m_bFinished) return;
    if (!m_bPlaying) {
        m_bPlaying = 1;
        // Step is given the game clock, so the first interval is measured on it too.
        m_dwLastShow = m_pHost ? m_pHost->KanGameClock() : 0;
    }
    m_nSelector = selector;
}

// With finished false the file stays loaded and m_nPc stays past the end command, so a later Start
// resumes there.
void CKanPlayer::End(bool finished) {
    if (finished) m_bFinished = 1;
    m_bPlaying = 0;
    CSurface* slot = m_pHost ? m_pHost->KanTargetSlot() : nullptr;
    const CSurface* frame = m_Buffers[m_nLastShown].surface.get();
    if (!slot || !frame) return;
    Point at{};
    Rect all{0, 0, KAN_WIDTH, KAN_HEIGHT};
    slot->Copy(at, *frame, all);
}

bool CKanPlayer::Step(uint32_t now) {
    if (!m_bLoaded || !m_bPlaying) return false;
    for (int run = 0; run < MAX_COMMANDS_PER_STEP; ++run) {
        // A program counter outside the command area, like a frame the file lacks, ends the animation.
        if (m_nPc < FIRST_PC || m_nPc > LAST_PC || 16 + size_t(m_nPc) * 8 + 8 > m_Data.size()) break;
        // m_nPc moves on before the command runs, so a jump just overwrites it and a wait sets it
        // back.
        const uint32_t at = m_nPc++;
        const uint32_t op = ReadLe32(m_Data, 16 + size_t(at) * 8);
        const uint32_t arg = ReadLe32(m_Data, 16 + size_t(at) * 8 + 4);
        switch (op) {
            case 1: {
                const uint32_t t0 = platform::NowMs();
                if (!DecodeInto(arg)) {
                    End(true);
                    return false;
                }
                m_dwDecodeTime = platform::NowMs() - t0;
                break;
            }
            case 2: {
                // The unsigned difference stays right when the clock wraps. Until the interval has
                // passed, the same show command is tried again on the next Step.
                if (now - m_dwLastShow < m_dwInterval) {
                    m_nPc = at;
                    return false;
                }
                // Nothing else could make the buffer ready: waiting for it would never end.
                if (!Flip()) {
                    End(true);
                    return false;
                }
                m_dwLastShow = now;
                // Times are in 24ths of a second, less the last decode's time: arg 1 gives 2000 /
                // 24 = 83 ms, and a 20 ms decode leaves 63. A slower decode clamps the wait to 0.
                const int64_t interval = (int64_t(arg) + 1) * 1000 / 24 - int64_t(m_dwDecodeTime);
                m_dwInterval = uint32_t(std::clamp<int64_t>(interval, 0, UINT32_MAX));
                m_dwDecodeTime = 0;
                return true;
            }
            case 3: End(arg == 0); return false;
            case 4:
                // For example, arg 69 loops slot 5, while arg 37 plays slot 5 once.
                if (m_pHost) m_pHost->PlayKanSound(int(arg % 32), arg >= 64);
                break;
            case 5: m_nPc = arg; break;
            case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 13: case 14:
                // Op 6 jumps for a selector of 1 or more and op 14 for 9 or more, so selector 3
                // takes the jumps of ops 6 to 8 and selector 0 takes none.
                if (m_nSelector >= op - 5) m_nPc = arg;
                break;
            default: break;
        }
    }
    End(true);
    return false;
}

void CKanPlayer::CommitFrame() {
    if (!m_bLoaded || m_bFinished) return;
    CSurface* slot = m_pHost ? m_pHost->KanTargetSlot() : nullptr;
    const CSurface* frame = m_Buffers[m_nLastShown].surface.get();
    m_bPlaying = 0;
    if (!slot || !frame) return;
    Point at{};
    Rect all = slot->Bounds();
    const Rect covered = slot->Copy(at, *frame, all);
    // A slot was found, so the host can't be null here.
    m_pHost->RepaintKanSlot(covered);
}

void CKanPlayer::Stop() {
    // The commit must come first, because Reset frees the buffer that holds the shown frame.
    if (m_bPlaying) CommitFrame();
    Reset();
}
