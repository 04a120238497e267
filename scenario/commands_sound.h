#pragma once
// The sound commands, one file per kind: music, CD and volumes
// (commands_sound_music.cpp), sound effects and voices.
#include <cstdint>

class CDispatchTable;
class CScenarioEngine;

class CSoundCommands {
public:
    explicit CSoundCommands(CScenarioEngine& engine);
    void RegisterMusicCommands(CDispatchTable& table);
    void RegisterEffectCommands(CDispatchTable& table);
    void RegisterVoiceCommands(CDispatchTable& table);

private:
    bool CmdLoadMusic();
    bool CmdPlayMusic();
    bool CmdFadeMusic();
    bool CmdStopMusic();
    bool CmdGetMusicPos();
    bool CmdCdPlay();
    bool CmdPlayCdMusic();
    bool CmdStopCdMusic();
    bool CmdSetMasterVolume();
    bool CmdSetOutputRate();
    bool CmdRestoreSounds();

    bool CmdLoadSe();
    bool CmdPlaySe();
    bool CmdFreeSe();
    bool CmdFadeSe();
    bool CmdGetSePos();

    bool CmdPlayVoice();
    bool CmdLoadVoice();
    bool CmdStopVoice();
    bool CmdWaitVoice();
    bool CmdGetVoicePos();
    bool CmdKeepVoiceName();

    // A position in milliseconds into a variable, or into a flag (nonzero: playing).
    void WritePosition(uint8_t toVariable, uint16_t index, uint32_t ms);

    CScenarioEngine& m_e;
};
