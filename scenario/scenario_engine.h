#pragma once
// The interpreter of compiled scenarios. The main loop calls Tick once per idle
// pass and, when it returns true, Step, which runs at most one instruction. A
// command either resumes the engine at once or leaves its opcode as the state
// word until whoever finishes the awaited work calls Resume.
#include "resources/save_slot.h"
#include "scenario/dispatch_table.h"
#include "scenario/instruction.h"
#include "scenario/scenario_file.h"
#include "sound/sound_bookkeeping.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CEngineWindow;
class CFileSet;
class CVarArray;
class CFlagArray;
class CBitTable;
class CReadMarkSet;
struct CCommandGroups;

class CScenarioEngine {
public:
    // State word values besides the opcodes 0..255.
    enum : int32_t {
        ENGINE_RUNNING = -1,
        ENGINE_START = -2,
        WAIT_INPUT = -10,
        WAIT_AUTO_VOICE = -11,
        WAIT_AUTO = -12,
        WAIT_CLICK = -13,
        WAIT_TIMER = -14,
    };
    static constexpr size_t SUBROUTINE_STACK_SIZE = 1024;
    static constexpr size_t SCENARIO_STACK_SIZE = 17;
    static constexpr size_t SLOT_INFO_LINE = 80;
    // The read marks keep a scenario's name with its extension cut to this many bytes.
    static constexpr size_t READ_MARK_NAME_FIELD = 13;
    static constexpr int SYSTEM_WINDOW_COUNT = 8;

    // The window is the one that owns the engine; without one (tools, benchmarks) messages go to stderr.
    explicit CScenarioEngine(CEngineWindow* window = nullptr);
    ~CScenarioEngine();
    CScenarioEngine(const CScenarioEngine&) = delete;
    CScenarioEngine& operator=(const CScenarioEngine&) = delete;

    void Destroy();
    bool IsCreated() const { return m_bCreated; }
    bool HasError() const { return m_dwError != 0; }

    // Main loop.
    bool Tick(uint32_t now);
    bool Step();
    int32_t GetState() const { return m_nState; }
    void Resume() { m_nState = ENGINE_RUNNING; }
    // Resumes only a wait in the expected state; any other resume is a stray
    // one (a sound started by an animation ending during a choice) and is ignored.
    bool ResumeFrom(int32_t expected);
    bool IsReady() const { return m_bReady != 0; }
    void SetReady(bool ready) { m_bReady = ready ? 1 : 0; }
    void OnKeyUp(int, int, unsigned) {}

    // Loading and control.
    bool LoadScenario(std::string_view name);
    bool Restart(std::string_view name);
    bool CallScenario(std::string_view name);
    void ResetStacks();
    bool JumpToLabel(uint32_t label);
    // The window's load and save commands run "LOADSYS" / "SAVESYS" before the next instruction.
    void RequestSubScenario(std::string_view name);

    // Operand fetchers over the current instruction; a read past its end gives
    // zeros and stops the engine with an error once the handler returns.
    uint8_t FetchByte();
    uint16_t FetchWord();
    uint32_t FetchDword();
    int32_t FetchValue();
    int32_t ResolveValue(uint32_t raw) const;
    std::string FetchName();
    std::string FetchString();
    std::string FetchLine(size_t maxLength = 255);
    // The rest of the instruction (text operands).
    std::span<const uint8_t> FetchText();

    // Slot information stored with the next save.
    void SetSlotInfoLine1(std::string_view text);
    void SetSlotInfoLine2(std::string_view text);
    void SetSlotInfo(const uint8_t* block);
    void GetCurrentSlotInfo(uint8_t* block) const;

    // The read marks in the save file: read when the engine starts, written when the window is destroyed.
    bool LoadReadMarks();
    bool SaveReadMarks();

    void SetVariable(int index, int32_t value);
    uint16_t GetGlobalFlagCount() const;
    static bool IsExtension(std::string_view fileName, std::string_view extension);

    // Skip, read skip and auto modes.
    bool IsSkipping(bool strict) const;
    void SetSkipMode(bool on);
    void StopSkipByClick();
    void SetCtrlSkip(bool on);
    bool IsCtrlSkip() const { return m_bCtrlSkip != 0; }
    void SetShiftSkip(bool on);
    bool IsReadSkipping(bool strict) const;
    void SetReadSkip(bool on);
    uint8_t GetReadSkipFlags() const;
    void SetReadSkipFlags(uint8_t flags);
    bool IsAutoMode() const { return m_bAutoMode != 0; }
    void SetAutoMode(bool on) { m_bAutoMode = on ? 1 : 0; }
    bool IsTextSpeedOn() const { return m_bTextSpeedOn != 0; }
    bool IsSkipActive() const;

    // Waits.
    void EndWait();
    void InterruptWait();
    void ClearInterrupt() { m_bInterruptPending = 0; }
    void FlushInput();
    bool IsAdvanceRequested();
    void SetAutoDeadline();
    bool AutoDeadlineReached(uint32_t now) const;
    bool PollInputWait();
    bool PollAutoWait(uint32_t now);
    bool PollClickWait();
    // While the engine waits: milliseconds until its wait can end by itself (a
    // timer, an auto-mode deadline), at least 1; WAIT_FOR_EVENTS when only input
    // or a sound's end can end it.
    static constexpr uint32_t WAIT_FOR_EVENTS = UINT32_MAX;
    uint32_t IdleWaitMs(uint32_t now) const;
    // The player's answer to a quit or quick-load question must not advance the scenario.
    void HoldInput() { m_nInputHold = 1; }
    int GetWaitCursor(int which) const { return m_waitCursors[size_t(which & 3)]; }
    // Whether the waits allow quick save and quick load.
    bool AllowsQuickSave() const { return m_bQuickSaveInWaits != 0; }

    // The scenario's data, for the menus, the save code and tests.
    CVarArray& Vars() { return *m_pVars; }
    CFlagArray& Flags() { return *m_pFlags; }
    CFlagArray& MessageFlags() { return *m_pMessageFlags; }
    CBitTable& Marks() { return *m_pMarks; }
    CReadMarkSet& ReadMarks() { return *m_pReadMarks; }
    bool HasReadMarks() const { return m_pReadMarks != nullptr; }
    bool QuickSaveInWaits() const { return m_bQuickSaveInWaits != 0; }
    const std::string& ScenarioName() const { return m_strName; }
    uint32_t ProgramOffset() const { return m_nPc; }
    size_t SubroutineDepth() const { return m_subStack.size(); }
    size_t ScenarioDepth() const { return m_scenarioStack.size(); }
    uint32_t NestingLevel() const { return m_nNesting; }
    uint32_t CurrentMessageId() const { return m_nMessageId; }
    void SetCurrentMessageId(uint32_t id) { m_nMessageId = id; }
    uint32_t GetLastTickTime() const { return m_dwLastTick; }
    uint8_t GetVoiceState() const { return m_sound.GetVoiceState(); }
    void SetVoiceState(uint8_t state) { m_sound.SetVoiceState(state); }
    CEngineWindow* Window() const { return m_pWindow; }
    // Which handler runs each opcode, for the tests that check the binding.
    const CDispatchTable& Dispatch() const { return m_dispatch; }

private:
    // The command groups (scenario/commands_*.h) run on the engine's state.
    friend class CFlowCommands;
    friend class CCalcCommands;
    friend class CGlobalCommands;
    friend class CSystemValueCommands;
    friend class CWaitCommands;
    friend class CExternalCommands;
    friend class CSoundCommands;
    friend class CStageCommands;
    friend class CMovieCommands;
    friend class CMessageCommands;
    friend class CPopupCommands;
    friend class CSaveCommands;
    friend class CSystemCommands;

    struct ScenarioReturn {
        std::string name;
        uint32_t offset;
    };

    // Shows the message (the hand icon for refusals) and stops the engine.
    void Fail(const std::string& message, bool handIcon = false);
    void ShowNotice(const std::string& message);
    bool LoadFailed(const std::string& name);
    void SelectReadMarks();
    bool UseConfiguredKey();
    bool JumpToOffset(uint32_t offset);
    bool PushSubroutine(uint32_t returnOffset);
    uint32_t ReturnPoint() const { return m_nStart + m_header.length; }
    uint32_t TextLength() const { return m_header.length - m_header.headerSize; }
    bool ReturnScenario();

    // Dispatch: every group binds its own handlers; the command table names the decode-only ones.
    void BuildDispatch();
    bool CmdDecodeOnly();
    bool CmdUnknown();

    void ShowCursor(int id);
    // The message windows as the waits see them: 2 while the player has hidden them.
    int WindowsShowState() const;

    CDispatchTable m_dispatch;
    std::unique_ptr<CCommandGroups> m_pGroups;
    CEngineWindow* m_pWindow = nullptr;

    uint32_t m_dwError = 0;
    int32_t m_nState = ENGINE_START;
    uint8_t m_bReady = 1;
    uint8_t m_bPcReplaced = 0;
    bool m_bCreated = false;
    std::unique_ptr<CFileSet> m_pFileSet;

    // The current scenario: code, labels, name; the program counter and the
    // instruction being executed as offsets into the code.
    ScenarioImage m_image;
    std::string m_strName;
    uint32_t m_nPc = 0;
    uint32_t m_nStart = 0;
    InstructionHeader m_header;
    OperandReader m_reader{{}};

    uint32_t m_nNesting = 0;
    std::array<uint8_t, SCENARIO_STACK_SIZE> m_debugFlags{};
    std::vector<uint32_t> m_subStack;
    std::vector<ScenarioReturn> m_scenarioStack;
    uint8_t m_bPendingSub = 0;
    std::string m_strPendingSub;

    uint32_t m_dwWaitDeadline = 0;
    std::array<char, 2 * SLOT_INFO_LINE> m_slotInfo{};
    uint8_t m_bTextSpeedOn = 1;

    // Modes.
    uint8_t m_bSkipMode = 0;
    uint8_t m_bAutoMode = 0;
    uint8_t m_bCtrlSkip = 0;
    uint8_t m_nReadSkip = 0;
    uint8_t m_bShiftHeld = 0;

    std::unique_ptr<CVarArray> m_pVars;
    std::unique_ptr<CFlagArray> m_pFlags;
    std::unique_ptr<CBitTable> m_pMarks;
    std::unique_ptr<CFlagArray> m_pMessageFlags;
    std::unique_ptr<CReadMarkSet> m_pReadMarks;
    uint32_t m_nPendingMark = 0;
    uint8_t m_bMarkPending = 0;
    uint32_t m_nMessageId = 0;

    // Wait bookkeeping.
    uint32_t m_dwLastTick = 0;
    uint32_t m_dwAutoDeadline = 0;
    uint32_t m_dwAutoStart = 0;
    int32_t m_nInputHold = 0;
    uint16_t m_nClickLatch = 0;
    uint16_t m_nKeyLatch = 0;
    uint16_t m_nSpareLatch = 0;
    uint8_t m_bInterruptPending = 0;
    std::array<int, 4> m_waitCursors{0, 0, 0, -1};
    uint8_t m_bQuickSaveInWaits = 1;

    // Sound commands and bookkeeping.
public:
    uint8_t GetChannelState(int channel) const;
    void SetChannelState(int channel, uint8_t state);
    uint8_t GetMusicDevice() const;
    int GetWaitedSe() const;
    void SetWaitedSe(int channel);
    bool IsSameVoice() const;
    CSoundBookkeeping& SoundBook() { return m_sound; }
    // Saves: the snapshot is taken before any menu sound, written as 574 bytes and restored by 0xBE.
    void SnapshotSounds();
    std::array<uint8_t, SOUND_SNAPSHOT_BYTES> WriteSoundState() const;
    bool ReadSoundState(const uint8_t* data, size_t size);
    void RestoreSounds(int32_t fadeMs);
    // The message windows' voice.
    bool LoadVoice(std::string_view name);
    bool PlayLoadedVoice(bool noWait);
    bool StopVoice(int32_t ms);
    void StopCdMusic(int32_t ms);
    // After the output was started again at another rate.
    void ReloadSounds();
    // The per-pass update's step, after the slot fades have run: ended sounds
    // and voices resume the engine.
    void UpdateSoundChannels();
    // A restart stops the voice and the awaited sound effect.
    void StopVoiceAndWaitedSe();
    // Gives the wave-music set's current file back when the engine holds it.
    void ReleaseMusicFile();

private:
    CSoundDevice* SoundDevice() const;
    int32_t ScaledTime(int32_t ms) const;
    bool IsSkippingWide() const;
    bool IsSkippingStrict() const;
    void SetSoundVoiceState(uint8_t state);
    void SetTemporaryCursor(int id);
    void StopVoiceSlot();
    void StopVoiceSound();
    bool StartVoice(bool noWait, bool testCtrl);
    void StopVoiceWithName(int32_t ms, bool clearName);
    bool LoadSeFromSet(const std::string& name, int channel);
    bool OpenMusic(const std::string& name);
    void PlayMusicAtVolume(bool loop);

    CSoundBookkeeping m_sound;

    // Stage commands.
public:
    // The drawing log of the save slot just loaded; command 0xBC replays it once.
    void HoldDrawLog(std::vector<uint8_t> blob);
    bool HasDrawLog() const;
    // One per-pass update while a transition runs beside its music fade (the
    // transition's wait hook calls it); false when no such fade runs.
    bool TransitionMusicPass();

    // Save slots 0 to 59 of the save file (scenario/engine_slots.cpp).
public:
    static bool IsSlotUsed(int slot);
    // Writes the slot all or nothing; a failure says so and leaves the slot as it was.
    bool SaveSlot(int slot, int32_t thumbSource);
    // True when the slot's whole game was taken and the engine restarted with
    // "LOAD"; false (said, nothing changed) for an empty or damaged slot.
    bool LoadSlot(int slot);
    // LoadSlot, then the message and choice windows close and the wait ends; only on success.
    bool LoadGame(int slot);
    // The file offset of a numbered part of slot 0 to 59 (1 and 2 the date,
    // 4 the thumbnail header, 3 the info lines, 6 the flags, 7 the variables).
    std::optional<uint64_t> SeekSlotPart(int slot, int part) const;
    static int FindNewestSlot();
    void StoreNewestSlot(int variable);
    // Copies saved flags or variables from a used slot; negative indexes or
    // counts copy nothing, and a copy stops at the last saved and the last current one.
    void LoadSlotFlags(int first, int slot, int sourceFirst, int count, int kind);
    void LoadSlotVars(int first, int slot, int sourceFirst, int count);
    void GetSlotsUsed(int first, int firstSlot, int count, int kind);
    // The 160 info bytes of a slot, or the current ones for -1.
    bool GetSlotInfo(int slot, char* block) const;
    // A slot's date, or the local time for -1; false for a slot without a save.
    bool GetSlotDate(int slot, SlotDate& date) const;

private:
    std::optional<SaveSlotRecord> ReadSlot(int slot) const;
    SaveSlotRecord MakeSlotRecord(int slot, int32_t thumbSource) const;
};
