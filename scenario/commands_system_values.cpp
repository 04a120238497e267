#include "core/game_app.h"
#include "core/virtual_keys.h"
#include "graphics/screen.h"
#include "platform/host.h"
#include "resources/save_file.h"
#include "scenario/commands_system_values.h"
#include "state/var_array.h"
#include "scenario/dispatch_table.h"
#include "scenario/engine_window.h"
#include "scenario/scenario_engine.h"

namespace {

// The reference lets callers assign through the call as well as read. The index is not checked, so
// it must be a valid settings position.
uint32_t& Word(int word) { return theApp.m_SysSettings[word]; }

// Gives the highest value accepted for an index below 20; indexes not named here take only 0 or 1.
int Limit(int index) {
    if (index == 0 || index == 1 || index == 8) return 2;
    if (index == 14) return 3;
    if (index == 17) return 255;
    return 1;
}

bool KeyHeld(int vk) {
    const platform::Host* host = platform::GetHost();
    return host && host->IsKeyDown(vk);
}

// The stage's scroll: whether the player clicked during it, or whether one runs.
bool StageScroll(CEngineWindow* window, bool clicked) {
    const CScreen* stage = window ? window->Stage() : nullptr;
    // Without a stage both questions are answered with false.
    if (!stage) return false;
    return clicked ? stage->IsScrollClicked() : stage->IsScrolling();
}

}  // namespace

CSystemValueCommands::CSystemValueCommands(CScenarioEngine& engine) : m_e(engine) {}

void CSystemValueCommands::Register(CDispatchTable& table) {
    table.Bind<&CSystemValueCommands::CmdSetSystemValue>(0x37, *this);
    table.Bind<&CSystemValueCommands::CmdIfSystemValue>(0x3a, *this);
    table.Bind<&CSystemValueCommands::CmdGetSystemState>(0x4b, *this);
}

bool CSystemValueCommands::CmdSetSystemValue() {
    // Both operands are cut to one byte, so 256 turns into 0 and -1 into 255.
    const int index = m_e.FetchValue() & 0xff;
    const int value = m_e.FetchValue() & 0xff;
    m_e.Resume();
    // A value above the limit is ignored without an error: index 1 with value 3 changes nothing.
    // Indexes from 20 up skip this check, which lets index 23 take values up to 255.
    if (index < 20 && value > Limit(index)) return true;
    ApplySystemValue(index, value);
    return true;
}

void CSystemValueCommands::ApplySystemValue(int index, int value) {
    // Without a sound device, the settings 3, 4 and 5 end up off whatever value is asked for.
    const bool device = m_e.SoundDevice() != nullptr;
    switch (index) {
    case 0:
        if (value == 0) {
            Word(SYS_OFFER_TEXT_ONLY) = Word(SYS_OFFER_VOICE_ONLY) = Word(SYS_OFFER_VOICE_AND_TEXT) = 1;
        } else if (value == 2) {
            Word(SYS_OFFER_TEXT_ONLY) = Word(SYS_OFFER_VOICE_ONLY) = Word(SYS_OFFER_VOICE_AND_TEXT) = 0;
        } else {
            // Mode 1 offers text alone or voice alone but not both together, so one of them has to
            // go off now. With a device and voice on, language 0 keeps the voice, languages 1 to 3
            // keep the text, and a higher one leaves both as they are. Otherwise text stays.
            Word(SYS_OFFER_TEXT_ONLY) = Word(SYS_OFFER_VOICE_ONLY) = 1;
            Word(SYS_OFFER_VOICE_AND_TEXT) = 0;
            if (device && theApp.m_bVoiceOn) {
                if (theLanguage == 0) {
                    Word(SYS_TEXT_ON) = 0;
                    theApp.m_bVoiceOn = 1;
                } else if (theLanguage <= 3) {
                    theApp.m_bVoiceOn = 0;
                    Word(SYS_TEXT_ON) = 1;
                }
            } else {
                theApp.m_bVoiceOn = 0;
                Word(SYS_TEXT_ON) = 1;
            }
        }
        theApp.m_nVoiceMode = uint8_t(value);
        break;
    case 1: {
        // Mode 2 locks the choice between text and voice, so a request to change it is dropped.
        if (theApp.m_nVoiceMode == 2) break;
        const bool voiceOffered = Word(SYS_OFFER_VOICE_ONLY) || Word(SYS_OFFER_VOICE_AND_TEXT);
        const bool textOffered = Word(SYS_OFFER_TEXT_ONLY) || Word(SYS_OFFER_VOICE_AND_TEXT);
        // Value 0 asks for voice without text, 1 for text without voice and 2 for both, each as
        // far as it is offered. Without a device value 0 takes the other branch, so the player
        // gets text instead of silence.
        if (value == 0 && device) {
            Word(SYS_TEXT_ON) = 0;
            theApp.m_bVoiceOn = voiceOffered ? 1 : 0;
        } else {
            Word(SYS_TEXT_ON) = textOffered ? 1 : 0;
            theApp.m_bVoiceOn = (value == 1 || !device) ? 0 : (voiceOffered ? 1 : 0);
        }
        break;
    }
    // Here 0 means on and stores 1, as it does for settings 3 to 7 and 9.
    case 2: Word(SYS_VALUE_2_ON) = value == 0; break;
    // Sets the permission and the current state together. Voices stay off when there is no device,
    // or when voice is off under mode 2.
    case 3:
        Word(SYS_VOICES_ALLOWED) = Word(SYS_VOICES_ON) =
            device && value == 0 && !(!theApp.m_bVoiceOn && theApp.m_nVoiceMode == 2);
        break;
    case 4: Word(SYS_EFFECTS_ALLOWED) = Word(SYS_EFFECTS_ON) = device && value == 0; break;
    case 5: Word(SYS_VALUE_5_ON) = device && value == 0; break;
    // The permission from setting 3 is the ceiling: value 0 turns voices on only if they are
    // allowed and voice is on, and any other value turns them off. Setting 7 treats effects the
    // same way with the permission from setting 4.
    case 6: Word(SYS_VOICES_ON) = theApp.m_bVoiceOn && value == 0 ? Word(SYS_VOICES_ALLOWED) != 0 : 0; break;
    case 7: Word(SYS_EFFECTS_ON) = theApp.m_bSoundOn && value == 0 ? Word(SYS_EFFECTS_ALLOWED) != 0 : 0; break;
    case 8:
        // Values 0 and 2 both pass true to SetSkipMode, but only 0 also stops the voice; 1 passes
        // false.
        m_e.SetSkipMode(value != 1);
        if (value == 0) m_e.StopVoiceSound();
        break;
    case 9: Word(SYS_VALUE_9_ON) = value == 0; break;
    case 10: Word(SYS_CLICK_ENDS_SKIP) = value != 0; break;
    case 12: m_e.SetAutoMode(value != 0); break;
    case 14: m_e.SetReadSkipFlags(uint8_t(value)); break;
    case 15:
        if (m_e.m_pWindow) m_e.m_pWindow->SetBacklogAllowed(value != 0);
        break;
    case 18: theApp.m_bSysMenusEnabled = value != 0; break;
    case 19: theApp.m_bBacklogOn = value != 0; break;
    case 20: m_e.m_bQuickSaveInWaits = value != 0; break;
    case 21: theApp.m_bRightClickHidesText = value != 0; break;
    case 22: theApp.m_bAutoSlotTitle = value != 0; break;
    case 23: theApp.m_nFaceVariant = uint8_t(value); break;
    default: break;
    }
}

bool CSystemValueCommands::CmdIfSystemValue() {
    const uint8_t index = m_e.FetchByte();
    const uint8_t value = m_e.FetchByte();
    const uint16_t label = m_e.FetchWord();
    m_e.Resume();
    if (!TestSystemValue(index, value)) return true;
    m_e.JumpToLabel(label);
    // False is returned only on the path where the jump was made; a test that fails returns true
    // and the scenario goes on behind the command.
    return false;
}

bool CSystemValueCommands::TestSystemValue(int index, int value) const {
    const bool voiceOn = theApp.m_bVoiceOn != 0;
    // Value 0 asks for a word of exactly 1, and any other value for a word that is not 1. A word
    // of 2 therefore passes with value 1, not with 0.
    auto equalsOne = [value](uint32_t word) { return (word == 1) == (value == 0); };
    switch (index) {
    case 0: return theApp.m_nVoiceMode == value;
    case 1:
        // Text and voice are judged as a pair, so when both are off none of the three values
        // matches.
        if (value == 0) return Word(SYS_TEXT_ON) == 0 && voiceOn;
        if (value == 1) return Word(SYS_TEXT_ON) != 0 && !voiceOn;
        if (value == 2) return Word(SYS_TEXT_ON) != 0 && voiceOn;
        return false;
    case 2: return equalsOne(Word(SYS_VALUE_2_ON));
    case 3: return equalsOne(Word(SYS_VOICES_ALLOWED));
    case 4: return equalsOne(Word(SYS_EFFECTS_ALLOWED));
    case 5: return equalsOne(Word(SYS_VALUE_5_ON));
    case 6: return equalsOne(Word(SYS_VOICES_ON));
    case 7: return equalsOne(Word(SYS_EFFECTS_ON));
    case 8: return m_e.IsSkipping(false) == (value == 0);
    // This tests for a sound device, not for the word that setting 9 writes.
    case 9: return (m_e.SoundDevice() != nullptr) == (value == 0);
    case 10: return value != 0;
    case 11: return (theApp.m_bFullScreen != 0) == (value != 0);
    case 12: return m_e.IsAutoMode() == (value == 0);
    case 13: return m_e.WindowsShowState() == (value == 0 ? MSG_SHOW_HIDDEN : MSG_SHOW_VISIBLE);
    case 14: return m_e.GetReadSkipFlags() == value;
    // Without a window the test fails for either value.
    case 15: return m_e.m_pWindow && m_e.m_pWindow->IsBacklogAllowed() == (value != 0);
    case 17: return theApp.CheckVoiceFolder() == (value != 0);
    case 20: return (theSaveFile.Header().optionB != 0) == (value != 0);
    default: return false;
    }
}

bool CSystemValueCommands::CmdGetSystemState() {
    const uint16_t var = m_e.FetchWord();
    const uint8_t index = m_e.FetchByte();
    m_e.Resume();
    switch (index) {
    case 0: m_e.m_pVars->Set(var, m_e.AutoDeadlineReached(m_e.m_dwLastTick) ? 1 : 0); break;
    case 4: {
        // The variable is input and output at once: it holds the channel number on entry and is
        // overwritten with the answer. If it holds 3, it becomes 1 when channel 3 plays and 0
        // otherwise.
        const int channel = m_e.m_pVars->Get(var);
        m_e.m_pVars->Set(var, m_e.m_sound.GetChannelState(channel) == CHANNEL_PLAYING ? 1 : 0);
        break;
    }
    // The sense is reversed from the other checks: 1 reports a voice state of 0.
    case 5: m_e.m_pVars->Set(var, m_e.m_sound.GetVoiceState() == 0 ? 1 : 0); break;
    case 8: m_e.m_pVars->Set(var, StageScroll(m_e.m_pWindow, true) ? 1 : 0); break;
    case 16: m_e.m_pVars->Set(var, StageScroll(m_e.m_pWindow, false) ? 1 : 0); break;
    case 20: {
        CScreen* stage = m_e.m_pWindow ? m_e.m_pWindow->Stage() : nullptr;
        m_e.m_pVars->Set(var, int32_t(stage ? stage->GetShownCharCount() : 0));
        break;
    }
    case 9: m_e.m_pVars->Set(var, m_e.m_pWindow && m_e.m_pWindow->IsAnimationPlaying() ? 1 : 0); break;
    // The keys add up as bits: Control gives 1, Shift 2 and both 3.
    case 10: m_e.m_pVars->Set(var, (KeyHeld(VK_CONTROL) ? 1 : 0) + (KeyHeld(VK_SHIFT) ? 2 : 0)); break;
    case 11: m_e.m_pVars->Set(var, theSaveFile.Header().effectSpeed); break;
    case 12: m_e.m_pVars->Set(var, theSaveFile.Header().optionA != 0 ? 1 : 0); break;
    // An unknown index leaves the variable as it was.
    default: break;
    }
    return true;
}
