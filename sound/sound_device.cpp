/*
 * Plays sounds from mixer buffers and passes the music slot on to the streamed player. A slot is
 * filled by CreateFromPcm, or by CreateSlotBuffer, a write and DuplicateCopies. Play then starts
 * the next copy in turn and notes it in nCopy, the copy that the status and position queries look
 * at. Fades and mutes reach the buffers through SetVolume, which turns a stored level into an
 * attenuation. FadeIn and FadeOut start a fade for an ordinary slot, and UpdateFades must be
 * called repeatedly to move it along. Init has to come first, since nothing sounds without a
 * mixer.
 */
#include "sound/sound_device.h"

#include <algorithm>

#include "platform/audio/adpcm.h"
#include "platform/audio/audio_device.h"
#include "platform/clock.h"
#include "sound/bgm_stream.h"
#include "sound/sound_host.h"
#include "sound/volume_table.h"

namespace {

constexpr int32_t SILENCE = -10000;
constexpr uint32_t REACTIVATION_PAUSE_MS = 400;

bool IsSeSlot(int slot) { return slot >= 0 && slot < SE_SLOT_COUNT; }

}  // namespace

CSoundDevice::CSoundDevice(ISoundHost& host) : m_host(host) {}

CSoundDevice::~CSoundDevice() { Shutdown(); }

// A repeated call keeps the output that is already open and ignores the one passed in; with the
// codec present, it builds the silent buffer and the music player anew.
int CSoundDevice::Init(platform::AudioDevice* output, uint32_t rate) {
    if (!m_pOutput) {
        if (!output || !output->Open(rate)) return SOUND_INIT_NO_DEVICE;
        m_pOutput = output;
        m_pMixer = &output->Mixer();
        // Another mixer counts its generations on its own.
        m_nStatusGeneration = m_nMusicGeneration = 0;
    }
    // Without the ADPCM codec there is no keep-alive buffer and no music player.
    m_bCodecFound = platform::IsAdpcmCodecAvailable();
    // A missing codec still counts as success, because the ordinary slots work without it. The
    // recorded rate is not updated on this path.
    if (!m_bCodecFound) return SOUND_INIT_OK;
    m_pSilent = std::make_unique<CSilentBuffer>();
    if (!m_pSilent->Create(m_pMixer, rate, 2, 16, 1000)) {
        Shutdown();
        return SOUND_INIT_BUFFER;
    }
    m_pBgm.reset();
    auto bgm = std::make_unique<CBgmStream>();
    // The loop segment is required and the intro is optional, but an intro that is named and fails
    // to open fails the whole track.
    auto open = [this](BgmSegmentRecord& intro, BgmSegmentRecord& loop) {
        if (loop.name.empty()) return false;
        if (!intro.name.empty() && !m_host.OpenMusicEntry(intro)) return false;
        return m_host.OpenMusicEntry(loop);
    };
    auto close = [](std::unique_ptr<CFileStream>& intro, std::unique_ptr<CFileStream>& loop) {
        intro.reset();
        loop.reset();
    };
    // A player that could not be made is treated as absent: slot 33 then does nothing.
    // Music fades run on the platform clock, so under a virtual clock they take virtual time too.
    auto clock = [] { return platform::NowMs(); };
    if (bgm->Create(m_pMixer, rate, 2, 16, open, close, true, clock)) m_pBgm = std::move(bgm);
    m_nRecordedRate = rate;
    return SOUND_INIT_OK;
}

// The order matters: buffers are stopped and released while the mixer pointer is still set, and
// the player goes before the output closes. With both pointers null afterwards, later calls find
// no mixer and Init can open an output again.
void CSoundDevice::Shutdown() {
    m_pSilent.reset();
    if (m_pMixer) StopAll(true);
    for (int slot = 0; slot < SOUND_SLOT_COUNT; ++slot) {
        ReleaseCopies(slot);
        m_slots[slot].nCopy = 0;
    }
    m_pBgm.reset();
    if (m_pOutput) m_pOutput->Close();
    m_pOutput = nullptr;
    m_pMixer = nullptr;
}

// Handle 0 means no buffer. The handles are cleared even without a mixer, but nCopy is left for
// the caller to reset.
void CSoundDevice::ReleaseCopies(int slot) {
    for (uint32_t& copy : m_slots[slot].copies) {
        if (copy && m_pMixer) {
            m_pMixer->Stop(copy);
            m_pMixer->Release(copy);
        }
        copy = 0;
    }
}

// The old copies go before the format is checked, so a rejected format leaves the slot empty.
// Returns 0 on failure.
uint32_t CSoundDevice::CreateSlotBuffer(int slot, const WaveFormat& format, size_t size) {
    if (!m_pMixer || slot == SLOT_BGM) return 0;
    ReleaseCopies(slot);
    const platform::PcmFormat pcm{format.nSamplesPerSec, format.nChannels, format.wBitsPerSample};
    if (format.wFormatTag != WAVE_FORMAT_PCM || !pcm.IsPlayable() || format.nBlockAlign != pcm.BlockAlign())
        return 0;
    // With 16-bit stereo a frame is 4 bytes, so 1003 bytes become 1000.
    size -= size % pcm.BlockAlign();  // a trailing part of a frame is not played
    m_slots[slot].copies[0] = m_pMixer->Create({pcm, size, false, platform::AudioLine::Wave});
    return m_slots[slot].copies[0];
}

// Can be called again after copy 0 changes, since earlier duplicates are released first. An entry
// that ends up 0 is passed over by Play.
void CSoundDevice::DuplicateCopies(int slot) {
    SoundSlot& s = m_slots[slot];
    if (!m_pMixer || !s.copies[0]) return;
    for (int c = 1; c < SLOT_COPIES; ++c) {
        if (s.copies[c]) m_pMixer->Release(s.copies[c]);
        s.copies[c] = m_pMixer->Duplicate(s.copies[0]);
    }
}

bool CSoundDevice::CreateFromPcm(int slot, const WaveFormat& format, const uint8_t* data, size_t size) {
    uint32_t copy = CreateSlotBuffer(slot, format, size);
    if (!copy) return false;
    // The length is the buffer's own size, which was cut to whole frames and may be smaller than
    // size.
    m_pMixer->Write(copy, 0, data, m_pMixer->GetSize(copy));
    DuplicateCopies(slot);
    return true;
}

bool CSoundDevice::LoadWave(int slot, const std::string& name) {
    if (slot != SLOT_BGM || !m_pBgm) return false;
    return m_pBgm->OpenTrack("", name);
}

void CSoundDevice::Play(int slot, bool loop, bool wait) {
    SoundSlot& s = m_slots[slot];
    if (slot == SLOT_BGM) {
        s.bLoop = loop;
        // The fade time left by FadeIn is used up by this start, so the next one begins without a
        // fade unless FadeIn is called again.
        if (m_pBgm) m_pBgm->Play(m_nPendingBgmFade, loop);
        m_nPendingBgmFade = 0;
        return;
    }
    if (!m_pMixer) return;
    for (int tries = 0; tries < SLOT_COPIES; ++tries) {
        // Starting after the copy used last lets earlier copies ring on: 0, 1, 2, 3, then 0 again.
        // Missing copies are skipped, and with none at all the four steps bring nCopy back to
        // where it was.
        s.nCopy = (s.nCopy + 1) % SLOT_COPIES;
        const uint32_t copy = s.copies[s.nCopy];
        if (!copy) continue;
        s.bLoop = loop;
        s.bWait = wait;
        // A looped start keeps whatever position the copy has.
        if (!loop) m_pMixer->SetPosition(copy, 0);
        // Our mixer starts a buffer synchronously, so there is nothing to wait for.
        if (!m_pMixer->Play(copy, loop)) m_pMixer->Stop(copy);
        break;
    }
    // A fade-out still running would otherwise stop this new start when it reached 0, because
    // UpdateFades stops all copies of the slot.
    s.bFadingOut = false;
}

// Clears the stored level but does not touch the buffers' volume, so a caller that wants a level
// afterwards must set it again. Without release the buffers stay and can be played again.
void CSoundDevice::Stop(int slot, bool release) {
    SoundSlot& s = m_slots[slot];
    s.bLoop = s.bWait = false;
    s.nLevel = 0;
    if (slot == SLOT_BGM) {
        // A pending time from FadeIn serves as the fade-out here and is then used up.
        if (m_pBgm) m_pBgm->Stop(m_nPendingBgmFade);
        m_nPendingBgmFade = 0;
        return;
    }
    if (m_pMixer)
        for (uint32_t copy : s.copies)
            if (copy) m_pMixer->Stop(copy);
    if (release && s.copies[0]) Free(slot);
}

// An ordinary slot loses its buffers, while the music slot is just stopped without a fade and
// keeps its player.
void CSoundDevice::Free(int slot) {
    SoundSlot& s = m_slots[slot];
    s.bLoop = s.bWait = false;
    s.nLevel = 0;
    if (slot == SLOT_BGM) {
        if (m_pBgm) m_pBgm->Stop(0);
        return;
    }
    ReleaseCopies(slot);
    s.nCopy = 0;
}

void CSoundDevice::StopAll(bool release) {
    for (int slot = 0; slot < SOUND_SLOT_COUNT; ++slot) Stop(slot, release);
}

// Unlike Stop, this leaves a pending fade time in place for the next Play.
void CSoundDevice::StopCurrentMusic() {
    SoundSlot& s = m_slots[SLOT_BGM];
    s.bLoop = s.bWait = false;
    s.nLevel = 0;
    if (m_pBgm) m_pBgm->StopCurrentDeck();
}

// The master percentage scales the level before the table is read, not the attenuation: level 255
// at master 50 gives 127, which is -1000. The level must already be 0..255, as it indexes the
// table. Slots 34 to 40 have no master.
int32_t CSoundDevice::Attenuation(int slot, int level) const {
    auto scaled = [level](int master) { return VOLUME_TABLE[size_t(level * std::clamp(master, 0, 100) / 100)]; };
    if (IsSeSlot(slot)) return scaled(m_host.SeMaster());
    if (slot == SLOT_VOICE) return scaled(m_host.VoiceMaster());
    if (slot == SLOT_BGM) return scaled(m_host.BgmMaster());
    return VOLUME_TABLE[size_t(level)];
}

void CSoundDevice::SetVolume(int slot, int level) {
    level = std::clamp(level, 0, 255);
    int32_t att = Attenuation(slot, level);
    if (slot == SLOT_BGM && m_pBgm) m_pBgm->SetMasterVolume(att);
    if ((IsSeSlot(slot) && m_bMuteSe) || (slot == SLOT_VOICE && m_bMuteVoice)) att = SILENCE;
    // The level is stored before master and mute are applied, so the mute methods can pass it in
    // again to restore the volume.
    m_slots[slot].nLevel = level;
    // After a reactivation the voice and the music come back a moment later, as the player knows them to.
    if ((slot == SLOT_VOICE || slot == SLOT_BGM) && m_host.TakeJustActivated()) m_host.SleepMs(REACTIVATION_PAUSE_MS);
    if (!m_pMixer) return;
    for (uint32_t copy : m_slots[slot].copies)
        if (copy) m_pMixer->SetVolume(copy, att);
}

bool CSoundDevice::FadeIn(int slot, uint32_t ms) {
    SoundSlot& s = m_slots[slot];
    if (slot == SLOT_BGM) {
        m_nPendingBgmFade = ms;
        return true;
    }
    // A time of 0 cancels a running fade and leaves the volume where it is.
    if (ms == 0) {
        s.bFadingIn = s.bFadingOut = false;
        return true;
    }
    // A fade-in is refused on a sounding slot, so it has to be set up before Play.
    if (IsPlaying(slot)) return false;
    // The target must be saved before SetVolume(slot, 0) below overwrites nLevel.
    s.nFadeLevel = s.nLevel;
    s.dwFadeStart = m_host.NowMs();
    s.dwFadeTime = ms;
    s.bFadingIn = true;
    s.bFadingOut = false;
    m_bAnyFade = true;
    SetVolume(slot, 0);
    // SetVolume asks for the activation flag for voice and music alone; this covers the other
    // slots. The flag clears when read, so the voice does not pause twice.
    if (m_host.TakeJustActivated()) m_host.SleepMs(REACTIVATION_PAUSE_MS);
    return true;
}

bool CSoundDevice::FadeOut(int slot, uint32_t ms) {
    SoundSlot& s = m_slots[slot];
    if (slot == SLOT_BGM) {
        if (m_pBgm) m_pBgm->Stop(ms);
        return true;
    }
    // With nothing to fade, the channel becomes idle at once, just as it would at the end of a
    // fade.
    if (!IsPlaying(slot)) {
        m_host.SetChannelIdle(slot);
        return false;
    }
    // During a fade-in this is the level reached so far, so the fade-out starts there without a
    // jump.
    s.nFadeLevel = s.nLevel;
    s.dwFadeStart = m_host.NowMs();
    s.dwFadeTime = ms;
    s.bFadingOut = true;
    s.bFadingIn = false;
    m_bAnyFade = true;
    return true;
}

int CSoundDevice::EndLevel(int slot) const {
    if (IsSeSlot(slot) || slot == SLOT_UNUSED) return m_host.SeVolume();
    if (slot == SLOT_VOICE) return m_host.VoiceVolume();
    // The system and menu slots have no user level of their own: they return
    // to the level the fade was made for, never to silence.
    return m_slots[slot].nFadeLevel;
}

// The time must come from the same clock as the host's NowMs. The flag is cleared first and set
// again by any slot still fading, so the last fade to end turns the work off.
void CSoundDevice::UpdateFades(uint32_t now) {
    if (!m_bAnyFade) return;
    m_bAnyFade = false;
    for (int slot = 0; slot < SOUND_SLOT_COUNT; ++slot) {
        if (slot == SLOT_BGM) continue;
        SoundSlot& s = m_slots[slot];
        const int64_t duration = s.dwFadeTime;
        if (s.bFadingOut) {
            // The signed difference stays right when the 32-bit clock wraps: from 0xFFFFFFF0 to
            // 0x10 is 32 ms.
            const int64_t elapsed = int32_t(now - s.dwFadeStart);
            // From level 200 over 1000 ms, 250 ms gives 150. Division rounds down, so 0 is already
            // reached at 996 ms.
            const int64_t level =
                elapsed >= duration || duration == 0 ? 0 : std::clamp<int64_t>(s.nFadeLevel * (duration - elapsed) / duration, 0, 255);
            SetVolume(slot, int(level));
            if (level == 0) {
                s.bFadingOut = false;
                const int end = EndLevel(slot);
                // Stop sets the level to 0, so the end level has to be applied after it; otherwise
                // the next sound in the slot would start from silence.
                Stop(slot, false);
                SetVolume(slot, end);
                m_host.SetChannelIdle(slot);
            }
        } else if (s.bFadingIn) {
            const int64_t elapsed = std::max<int64_t>(int32_t(now - s.dwFadeStart), 0);
            const int64_t level = duration == 0 ? 0 : std::clamp<int64_t>(s.nFadeLevel * elapsed / duration, 0, 255);
            SetVolume(slot, int(level));
            if (level >= s.nFadeLevel) {
                s.bFadingIn = false;
                // The fade climbs to the level saved at its start, then the slot takes the user's
                // level, which may differ.
                SetVolume(slot, EndLevel(slot));
            }
        }
        if (s.bFadingIn || s.bFadingOut) m_bAnyFade = true;
    }
}

// Looks at the copy started last; an earlier copy that still sounds does not count.
bool CSoundDevice::IsPlaying(int slot) const {
    if (slot == SLOT_BGM) return IsMusicPlaying();
    if (!m_pMixer) return false;
    RefreshStatuses();
    return (m_playingSlots >> slot) & 1;
}

uint64_t CSoundDevice::PlayingSlots() const {
    if (!m_pMixer) return 0;
    RefreshStatuses();
    return m_playingSlots | (IsMusicPlaying() ? uint64_t(1) << SLOT_BGM : 0);
}

void CSoundDevice::RefreshStatuses() const {
    // Every change of a slot's current copy (made, released, played, stopped,
    // ended) moves the generation, so statuses read at it still hold.
    const uint64_t generation = m_pMixer->StatusGeneration();
    if (generation == m_nStatusGeneration) return;
    uint32_t copies[SOUND_SLOT_COUNT], statuses[SOUND_SLOT_COUNT];
    for (int slot = 0; slot < SOUND_SLOT_COUNT; ++slot)
        copies[slot] = slot == SLOT_BGM ? 0 : m_slots[slot].copies[m_slots[slot].nCopy];
    m_pMixer->GetStatuses(copies, statuses, SOUND_SLOT_COUNT);
    m_playingSlots = 0;
    // The shift needs a 64-bit one, as slot numbers go up to 40.
    for (int slot = 0; slot < SOUND_SLOT_COUNT; ++slot)
        if (statuses[slot] & platform::AUDIO_STATUS_PLAYING) m_playingSlots |= uint64_t(1) << slot;
    // This generation was read before the statuses, so a change during the read makes the next
    // call read again.
    m_nStatusGeneration = generation;
}

bool CSoundDevice::IsMusicPlaying() const {
    if (!m_pBgm || !m_pMixer) return false;
    // The player plays while one of its decks' buffers does; the music threads may
    // swap a deck's buffer, so the answer is kept for those buffers only.
    const uint64_t generation = m_pMixer->StatusGeneration();
    const uint32_t decks[2] = {m_pBgm->GetDeckBuffer(0), m_pBgm->GetDeckBuffer(1)};
    if (generation != m_nMusicGeneration || decks[0] != m_musicBuffers[0] || decks[1] != m_musicBuffers[1]) {
        m_bMusicPlaying = m_pBgm->IsPlaying();
        m_nMusicGeneration = generation;
        m_musicBuffers[0] = decks[0];
        m_musicBuffers[1] = decks[1];
    }
    return m_bMusicPlaying;
}

bool CSoundDevice::IsAnyPlaying() const {
    for (int slot = 0; slot < SOUND_SLOT_COUNT; ++slot)
        if (IsPlaying(slot)) return true;
    return false;
}

// The voice counts whenever it plays, the other slots if they were started with wait; music and
// slot 34 never hold anyone up.
bool CSoundDevice::IsWaitedSoundPlaying() const {
    for (int slot = 0; slot < SOUND_SLOT_COUNT; ++slot) {
        if (slot == SLOT_BGM || slot == SLOT_UNUSED) continue;
        if ((slot == SLOT_VOICE || m_slots[slot].bWait) && IsPlaying(slot)) return true;
    }
    return false;
}

// Stops the buffers directly instead of through Stop, which would clear bLoop, the mark
// ResumeLooping goes by.
void CSoundDevice::PauseLooping(int slot) {
    if (!m_slots[slot].bLoop || !m_pMixer || slot == SLOT_BGM) return;
    for (uint32_t copy : m_slots[slot].copies)
        if (copy) m_pMixer->Stop(copy);
}

void CSoundDevice::ResumeLooping(int slot) {
    if (slot == SLOT_BGM || !m_slots[slot].copies[0] || !m_slots[slot].bLoop) return;
    Play(slot, true, false);
}

uint32_t CSoundDevice::GetPositionMs(int slot) const {
    if (slot == SLOT_BGM || !m_pMixer) return 0;
    const uint32_t copy = m_slots[slot].copies[m_slots[slot].nCopy];
    if (!copy) return 0;
    const auto format = m_pMixer->GetFormat(copy);
    if (!format || format->BytesPerSecond() == 0) return 0;
    // At 176400 bytes a second, position 88200 is 500 ms. The product needs 64 bits, since 32
    // would overflow after about 24 seconds at that rate.
    return uint32_t(uint64_t(m_pMixer->GetPosition(copy)) * 1000 / format->BytesPerSecond());
}

void CSoundDevice::MuteSe(bool mute) {
    m_bMuteSe = mute;
    for (int slot = 0; slot < SE_SLOT_COUNT; ++slot) SetVolume(slot, m_slots[slot].nLevel);
}

void CSoundDevice::MuteVoice(bool mute) {
    m_bMuteVoice = mute;
    SetVolume(SLOT_VOICE, m_slots[SLOT_VOICE].nLevel);
}

// The player is muted by its own call because the mute test in SetVolume covers effects and voice,
// not music.
void CSoundDevice::MuteBgm(bool mute) {
    if (m_pBgm) m_pBgm->SetMute(mute);
    m_bMuteBgm = mute;
    SetVolume(SLOT_BGM, m_slots[SLOT_BGM].nLevel);
}
