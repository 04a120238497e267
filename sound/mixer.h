#pragma once
// The mixer lines that music outside the sound slots follows (CD audio, and
// the synthesizer line kept in step with the music volume). They are lines of
// our own output, never the system's mixer; the user's own levels are saved
// at construction and given back when the program is inactive and at its end.
#include <cstdint>

namespace platform {
class AudioMixer;
}

enum MixerLine { MIXER_WAVEOUT = 0, MIXER_SYNTH = 1, MIXER_CD = 2, MIXER_LINE_COUNT = 3 };

class CMixer {
public:
    // bgmMaster is the music master percentage it scales by; without a mixer
    // no line counts.
    CMixer(platform::AudioMixer* mixer, const uint8_t* bgmMaster);
    ~CMixer();
    CMixer(const CMixer&) = delete;
    CMixer& operator=(const CMixer&) = delete;

    bool HasLine(int line) const;
    int GetSavedLevel(int line) const;
    int GetLevel(int line) const;
    // The level last asked of SetVolume for the synthesizer or CD lines, before
    // the mute and the music master; 0 for the wave line.
    int GetRequestedLevel(int line) const;
    bool SetVolume(int line, int level);
    bool RestoreLine(int line, bool all);
    bool SetSavedLevel(int line, int level);
    int CaptureLevel(int line);
    void MuteCd(bool mute);

private:
    struct Line {
        bool hasControl = false;
        uint32_t minimum = 0;
        uint32_t maximum = 0;
        bool hasSaved = false;
        uint32_t saved = 0;
    };
    bool Counts(int line) const { return m_lines[line].hasControl && m_lines[line].hasSaved; }
    int ToLevel(int line, uint32_t value) const;
    uint32_t ToValue(int line, int level) const;
    bool Write(int line, uint32_t value);
    bool Read(int line, uint32_t& value) const;

    platform::AudioMixer* m_pMixer;
    const uint8_t* m_pBgmMaster;
    Line m_lines[MIXER_LINE_COUNT];
    bool m_bCdMute = false;
    bool m_bSynthMute = false;
    int m_nSynthLevel = 0;
    int m_nCdLevel = 0;
};
