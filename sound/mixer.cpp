#include "sound/mixer.h"

#include <algorithm>

#include "platform/audio/audio_mixer.h"

namespace {

platform::AudioLine LineOf(int line) {
    switch (line) {
    case MIXER_WAVEOUT: return platform::AudioLine::Wave;
    case MIXER_SYNTH: return platform::AudioLine::Synth;
    default: return platform::AudioLine::Cd;
    }
}

bool Valid(int line) { return line >= 0 && line < MIXER_LINE_COUNT; }

}  // namespace

CMixer::CMixer(platform::AudioMixer* mixer, const uint8_t* bgmMaster) : m_pMixer(mixer), m_pBgmMaster(bgmMaster) {
    if (!m_pMixer) return;
    for (int line = 0; line < MIXER_LINE_COUNT; ++line) {
        Line& l = m_lines[line];
        l.hasControl = true;
        l.minimum = 0;
        l.maximum = platform::AUDIO_LINE_MAX;
        l.hasSaved = Read(line, l.saved);
    }
}

CMixer::~CMixer() {
    for (int line = MIXER_SYNTH; line < MIXER_LINE_COUNT; ++line)
        if (Counts(line)) Write(line, m_lines[line].saved);
}

bool CMixer::Read(int line, uint32_t& value) const {
    if (!m_pMixer) return false;
    value = m_pMixer->GetLineLevel(LineOf(line));
    return true;
}

bool CMixer::Write(int line, uint32_t value) {
    if (!m_pMixer || !m_lines[line].hasControl) return false;
    m_pMixer->SetLineLevel(LineOf(line), value);
    return true;
}

// Levels are measured from the control's minimum both ways, and a control
// without a range reads as 0.
int CMixer::ToLevel(int line, uint32_t value) const {
    // The product is 64-bit because a line value times 255 can overflow 32 bits. Both conversions
    // round down, so a round trip may lose one: over a range of 0 to 1000, level 128 becomes 501,
    // which reads back as 127.
    const Line& l = m_lines[line];
    if (l.maximum <= l.minimum) return 0;
    const uint64_t above = value > l.minimum ? value - l.minimum : 0;
    return int(std::min<uint64_t>(above * 255 / (l.maximum - l.minimum), 255));
}

uint32_t CMixer::ToValue(int line, int level) const {
    const Line& l = m_lines[line];
    const uint64_t range = l.maximum > l.minimum ? l.maximum - l.minimum : 0;
    return uint32_t(l.minimum + range * uint64_t(std::clamp(level, 0, 255)) / 255);
}

// The range check must come before Counts, which indexes m_lines unchecked.
bool CMixer::HasLine(int line) const { return m_pMixer && Valid(line) && Counts(line); }

int CMixer::GetSavedLevel(int line) const {
    if (!HasLine(line)) return 0;
    return ToLevel(line, m_lines[line].saved);
}

int CMixer::GetLevel(int line) const {
    uint32_t value = 0;
    if (!HasLine(line) || !Read(line, value)) return 0;
    return ToLevel(line, value);
}

int CMixer::GetRequestedLevel(int line) const {
    if (line == MIXER_SYNTH) return m_nSynthLevel;
    return line == MIXER_CD ? m_nCdLevel : 0;
}

bool CMixer::SetVolume(int line, int level) {
    if (line == MIXER_WAVEOUT) return true;
    if (!Valid(line)) return false;
    if (line == MIXER_SYNTH) {
        // The level is remembered before mute and master are applied, so MuteCd can set it again
        // on unmuting.
        m_nSynthLevel = level;
        if (m_bSynthMute) level = 0;
    } else {
        m_nCdLevel = level;
        if (m_bCdMute) level = 0;
    }
    // Read afresh on each call, so a changed master takes effect only at the next SetVolume. At
    // 50, level 200 goes out as 100.
    const int master = m_pBgmMaster ? *m_pBgmMaster : 100;
    level = level * master / 100;
    if (!m_pMixer || !Counts(line)) return false;
    return Write(line, ToValue(line, level));
}

bool CMixer::RestoreLine(int line, bool) {
    if (line == MIXER_WAVEOUT) return true;
    if (!HasLine(line)) return false;
    // The raw value is written back, so no rounding creeps in.
    return Write(line, m_lines[line].saved);
}

bool CMixer::SetSavedLevel(int line, int level) {
    if (line == MIXER_WAVEOUT) return true;
    if (!HasLine(line)) return false;
    const uint32_t value = ToValue(line, level);
    // The saved value changes only once the write succeeds; from then on it is also what the
    // destructor restores.
    if (!Write(line, value)) return false;
    m_lines[line].saved = value;
    return true;
}

int CMixer::CaptureLevel(int line) {
    if (line == MIXER_WAVEOUT) return 1;
    // Only the control is required, not a saved value, since this call is what supplies one.
    if (!Valid(line) || !m_lines[line].hasControl) return 0;
    Line& l = m_lines[line];
    l.hasSaved = Read(line, l.saved);
    return l.hasSaved ? ToLevel(line, l.saved) : 0;
}

void CMixer::MuteCd(bool mute) {
    if (mute == m_bCdMute) return;
    // Must be set before SetVolume, which reads it to choose between silence and the remembered
    // level.
    m_bCdMute = mute;
    SetVolume(MIXER_CD, m_nCdLevel);
}
