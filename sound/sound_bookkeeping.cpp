/*
 * Tracks what each sound channel is doing and reconciles it with the device. SetChannelState keeps
 * m_states and the m_trackedSe mask in step, and UpdateChannels, run once per pass, finds sounds
 * that have ended and tells the caller whether to resume. A separate snapshot is filled from the
 * device or from saved bytes; WriteSoundState and RestoreSounds work from that snapshot, not from
 * the live names.
 */
#include "sound/sound_bookkeeping.h"

#include <algorithm>
#include <cstring>

#include "platform/files/ascii_case.h"
#include "sound/sound_device.h"

std::optional<SePlayChannel> DecodeSePlayValue(int32_t value) {
    if (value < 0 || value > 95) return std::nullopt;
    // For example, 5 is channel 5 with a wait, 40 is channel 8 without one, and 70 is channel 6
    // looping.
    return SePlayChannel{value % 32, value < 32, value >= 64};
}

std::optional<int> DecodeSeChannel(int32_t value) {
    // The remainder takes the sign of the value: -1 stays -1 and is refused, but -32 gives 0 and
    // names channel 0.
    const int32_t r = value % 32;
    if (r < 0) return std::nullopt;
    return r;
}

bool IsExtension(std::string_view name, std::string_view ext) {
    // A name shorter than the extension must leave here, or the start position below would wrap.
    if (name.size() < ext.size()) return false;
    return platform::CompareAsciiNoCase(name.substr(name.size() - ext.size()), ext) == 0;
}

std::string AppendDefaultExt(std::string_view name, std::string_view ext) {
    const size_t dot = name.rfind('.');
    const size_t sep = name.find_last_of("\\/");
    // A dot counts only after the last separator, so "dir.x/song" still gets the extension, while
    // "song." counts as having one.
    const bool hasExt = dot != std::string_view::npos && (sep == std::string_view::npos || dot > sep);
    std::string out(name);
    if (!hasExt) out += ext;
    return out;
}

void CSoundBookkeeping::Reset() {
    m_nBgmKind = BGM_NONE;
    m_states.fill(CHANNEL_IDLE);
    m_trackedSe = 0;
    for (Name& n : m_names) n.fill(0);
    m_bMusicFileHeld = false;
    m_nWaitedSe = -1;
    m_nVoiceState = VOICE_NONE;
    m_strVoiceName.clear();
    m_strKeptVoiceName.clear();
    m_bHasSnapshot = false;
    for (Name& n : m_snapNames) n.fill(0);
    m_snapFlags.fill(0);
}

std::string CSoundBookkeeping::NameOf(const Name& n) {
    // A name of 13 characters has no terminating zero, so the search also stops at the end of the
    // array.
    return std::string(n.data(), std::find(n.begin(), n.end(), '\0') - n.begin());
}

CSoundBookkeeping::Name CSoundBookkeeping::MakeName(std::string_view s) {
    // Starting from zeros keeps the bytes after a short name defined, and they go into the save
    // data as they are.
    Name n{};
    std::memcpy(n.data(), s.data(), std::min(s.size(), n.size()));
    return n;
}

uint8_t CSoundBookkeeping::GetChannelState(int channel) const {
    return channel >= 0 && channel < SOUND_SLOT_COUNT ? m_states[size_t(channel)] : uint8_t(CHANNEL_IDLE);
}

void CSoundBookkeeping::SetChannelState(int channel, uint8_t state) {
    if (channel < 0 || channel >= SOUND_SLOT_COUNT) return;
    m_states[size_t(channel)] = state;
    // The mask has bits for the effect slots only; a channel such as 40 would shift past its 32
    // bits.
    if (channel >= SE_SLOT_COUNT) return;
    const uint32_t bit = uint32_t(1) << channel;
    m_trackedSe = state == CHANNEL_TRACKED ? m_trackedSe | bit : m_trackedSe & ~bit;
}

std::string CSoundBookkeeping::GetChannelName(int channel) const {
    return channel >= 0 && channel < SOUND_SLOT_COUNT ? NameOf(m_names[size_t(channel)]) : std::string();
}

void CSoundBookkeeping::SetChannelName(int channel, std::string_view name) {
    if (channel >= 0 && channel < SOUND_SLOT_COUNT) m_names[size_t(channel)] = MakeName(name);
}

bool CSoundBookkeeping::IsSameVoice() const {
    return m_strVoiceName.empty() || m_strKeptVoiceName.empty() || m_strVoiceName == m_strKeptVoiceName;
}

void CSoundBookkeeping::SnapshotSounds(const CSoundDevice& device) {
    m_snapNames = m_names;
    for (int ch = 0; ch < SOUND_SLOT_COUNT; ++ch) {
        const bool playing = device.IsPlaying(ch);
        // Music counts when it plays at all, but an effect only when it also loops, so a one-shot
        // effect is not started again by a restore.
        m_snapFlags[size_t(ch)] = ch == SLOT_BGM ? playing : playing && device.IsLooping(ch);
    }
    m_bHasSnapshot = true;
}

// The channel must be from 0 to 40, as it indexes the array directly.
std::string CSoundBookkeeping::GetSnapshotName(int channel) const { return NameOf(m_snapNames[size_t(channel)]); }

std::array<uint8_t, SOUND_SNAPSHOT_BYTES> CSoundBookkeeping::WriteSoundState() const {
    std::array<uint8_t, SOUND_SNAPSHOT_BYTES> out{};
    for (size_t ch = 0; ch < SOUND_SLOT_COUNT; ++ch) {
        std::memcpy(out.data() + ch * CHANNEL_NAME_BYTES, m_snapNames[ch].data(), CHANNEL_NAME_BYTES);
        // The flags follow all the names, so channel 40 has its name at byte 520 and its flag at
        // byte 573.
        out[SOUND_SLOT_COUNT * CHANNEL_NAME_BYTES + ch] = m_snapFlags[ch] ? 1 : 0;
    }
    return out;
}

bool CSoundBookkeeping::ReadSoundState(const uint8_t* data, size_t size) {
    // Checked before anything is written, so short data leaves the earlier snapshot whole.
    if (!data || size < SOUND_SNAPSHOT_BYTES) return false;
    for (size_t ch = 0; ch < SOUND_SLOT_COUNT; ++ch) {
        std::memcpy(m_snapNames[ch].data(), data + ch * CHANNEL_NAME_BYTES, CHANNEL_NAME_BYTES);
        m_snapFlags[ch] = data[SOUND_SLOT_COUNT * CHANNEL_NAME_BYTES + ch];
    }
    m_bHasSnapshot = true;
    return true;
}

CSoundBookkeeping::PassResult CSoundBookkeeping::UpdateChannels(CSoundDevice& device) {
    PassResult r;
    // Stopping a slot below touches that slot alone, so one look serves the pass.
    const uint64_t playing = device.PlayingSlots();
    auto plays = [playing](int ch) { return ((playing >> ch) & 1) != 0; };
    // Music that ends only turns idle; it sets neither resume nor ended.
    if (!plays(SLOT_BGM)) m_states[SLOT_BGM] = CHANNEL_IDLE;
    // Tracked effects that stopped playing: idle, stopped, and their end noted.
    for (uint32_t ended = m_trackedSe & ~uint32_t(playing); ended; ended &= ended - 1) {
        // Takes the lowest set bit, which the loop step then clears: tracked 1011 and playing 0010
        // in binary leave 1001, so channels 0 and 3 are handled.
        const int ch = __builtin_ctz(ended);
        m_states[size_t(ch)] = CHANNEL_IDLE;
        m_trackedSe &= ~(uint32_t(1) << ch);
        device.Stop(ch, false);
        r.ended = true;
    }
    if (m_nWaitedSe >= 0 && m_nWaitedSe < SE_SLOT_COUNT && !plays(m_nWaitedSe)) {
        // Clearing the wait makes its end count once; the next pass does not report resume for it
        // again.
        m_nWaitedSe = -1;
        r.resume = true;
    }
    if (m_nVoiceState != VOICE_NONE && !plays(SLOT_VOICE)) {
        m_states[SLOT_VOICE] = CHANNEL_LOADED;
        // The old voice state decides whether the scenario was waiting, so it is read before it is
        // cleared.
        if (m_nVoiceState == VOICE_WAITED) r.resume = true;
        m_nVoiceState = VOICE_NONE;
        r.ended = true;
    }
    return r;
}

void CSoundBookkeeping::RestoreSounds(CSoundDevice& device, const std::function<bool(const std::string&, int)>& loadSe,
                                      int musicVolume, int seVolume, uint32_t fadeMs) {
    // Every flagged sound is loaded before the first fade starts, so loading time does not fall
    // between the fades of different channels.
    for (int ch = 0; ch < SOUND_SLOT_COUNT; ++ch) {
        if (!m_snapFlags[size_t(ch)]) continue;
        const std::string name = NameOf(m_snapNames[size_t(ch)]);
        if (ch == SLOT_BGM)
            device.LoadWave(SLOT_BGM, name);
        else
            loadSe(name, ch);
    }
    for (int ch = 0; ch < SOUND_SLOT_COUNT; ++ch) {
        if (!m_snapFlags[size_t(ch)]) {
            // A playing sound fades out and stops; one that is not playing only turns idle.
            device.FadeOut(ch, fadeMs);
            continue;
        }
        device.SetVolume(ch, ch == SLOT_BGM ? musicVolume : seVolume);
        device.FadeIn(ch, fadeMs);
        device.Play(ch, true, false);
    }
    // Names return for all channels, including those whose flag was clear; m_states stays as it
    // was.
    m_names = m_snapNames;
}
