// The scenario's voice commands: load, play, stop, wait, position and the kept name.
#include "scenario/commands_sound.h"
#include "scenario/dispatch_table.h"
#include "scenario/scenario_engine.h"
#include "sound/sound_device.h"

#include <algorithm>

void CSoundCommands::RegisterVoiceCommands(CDispatchTable& table) {
    table.Bind<&CSoundCommands::CmdPlayVoice>(0x77, *this);
    table.Bind<&CSoundCommands::CmdLoadVoice>(0x78, *this);
    table.Bind<&CSoundCommands::CmdStopVoice>(0x79, *this);
    table.Bind<&CSoundCommands::CmdWaitVoice>(0x7a, *this);
    table.Bind<&CSoundCommands::CmdGetVoicePos>(0x7e, *this);
    table.Bind<&CSoundCommands::CmdKeepVoiceName>(0x7f, *this);
}

bool CSoundCommands::CmdPlayVoice() {
    // Mode 1 passes true to StartVoice and goes straight on; with any other mode the command
    // waits, but only if StartVoice returned true.
    const uint8_t mode = m_e.FetchByte();
    // The operand is read before Resume, and the 0x77 state is written after it, so the wait is
    // what remains in m_nState.
    m_e.Resume();
    // Only a voice that plays and is waited for leaves the engine waiting.
    if (m_e.StartVoice(mode == 1, true) && mode != 1) m_e.m_nState = 0x77;
    return true;
}

bool CSoundCommands::CmdLoadVoice() {
    const std::string name = m_e.FetchName();
    m_e.Resume();
    m_e.LoadVoice(name);
    return true;
}

bool CSoundCommands::CmdStopVoice() {
    const int32_t ms = m_e.FetchValue();
    m_e.Resume();
    m_e.StopVoiceWithName(ms, true);
    return true;
}

bool CSoundCommands::CmdWaitVoice() {
    // With no voice there is nothing to wait for and the scenario goes on at once. Otherwise
    // Resume is left out on purpose, and the voice is marked VOICE_WAITED.
    if (m_e.m_sound.GetVoiceState() == VOICE_NONE) {
        m_e.Resume();
        return true;
    }
    m_e.SetSoundVoiceState(VOICE_WAITED);
    return true;
}

bool CSoundCommands::CmdGetVoicePos() {
    const uint8_t toVariable = m_e.FetchByte();
    const uint16_t index = m_e.FetchWord();
    m_e.Resume();
    CSoundDevice* device = m_e.SoundDevice();
    uint32_t ms = 0;
    // A playing voice reports at least 1, even at position 0, so a result of 0 can only mean that
    // no voice plays or that there is no device.
    if (device && device->IsPlaying(SLOT_VOICE)) ms = std::max<uint32_t>(device->GetPositionMs(SLOT_VOICE), 1);
    WritePosition(toVariable, index, ms);
    return true;
}

bool CSoundCommands::CmdKeepVoiceName() {
    m_e.Resume();
    m_e.m_sound.KeepVoiceName();
    return true;
}
