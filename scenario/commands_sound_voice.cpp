// The scenario's voice commands: load, play, stop, wait, position and the kept name.
#include "scenario/scenario_engine.h"
#include "sound/sound_device.h"

#include <algorithm>

bool CScenarioEngine::CmdPlayVoice() {
    const uint8_t mode = FetchByte();
    Resume();
    // Only a voice that plays and is waited for leaves the engine waiting.
    if (StartVoice(mode == 1, true) && mode != 1) m_nState = 0x77;
    return true;
}

bool CScenarioEngine::CmdLoadVoice() {
    const std::string name = FetchName();
    Resume();
    LoadVoice(name);
    return true;
}

bool CScenarioEngine::CmdStopVoice() {
    const int32_t ms = FetchValue();
    Resume();
    StopVoiceWithName(ms, true);
    return true;
}

bool CScenarioEngine::CmdWaitVoice() {
    if (m_sound.GetVoiceState() == VOICE_NONE) {
        Resume();
        return true;
    }
    SetSoundVoiceState(VOICE_WAITED);
    return true;
}

bool CScenarioEngine::CmdGetVoicePos() {
    const uint8_t toVariable = FetchByte();
    const uint16_t index = FetchWord();
    Resume();
    CSoundDevice* device = SoundDevice();
    uint32_t ms = 0;
    if (device && device->IsPlaying(SLOT_VOICE)) ms = std::max<uint32_t>(device->GetPositionMs(SLOT_VOICE), 1);
    WritePosition(toVariable, index, ms);
    return true;
}

bool CScenarioEngine::CmdKeepVoiceName() {
    Resume();
    m_sound.KeepVoiceName();
    return true;
}
