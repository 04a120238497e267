#include "scenario/scenario_engine.h"

#include "core/game_app.h"
#include "core/message_box.h"
#include "core/system_messages.h"
#include "platform/files/paths.h"
#include "resources/file_set.h"
#include "resources/save_file.h"
#include "scenario/command_groups.h"
#include "state/bit_table.h"
#include "state/flag_array.h"
#include "state/read_mark_set.h"
#include "state/var_array.h"
#include "scenario/engine_window.h"
#include "scenario/scenario_cipher.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int SCENARIO_CACHE_FILES = 10;

}  // namespace

CScenarioEngine::CScenarioEngine(CEngineWindow* window) : m_pWindow(window) {
    BuildDispatch();

    m_pVars = std::make_unique<CVarArray>();
    m_pFlags = std::make_unique<CFlagArray>();
    m_pMarks = std::make_unique<CBitTable>();
    m_pMessageFlags = std::make_unique<CFlagArray>();
    m_pReadMarks = std::make_unique<CReadMarkSet>();

    // The returns from here on leave m_bCreated false, but the data objects above already exist,
    // so Vars(), Flags() and the like can still be used.
    if (!UseConfiguredKey()) return;

    const std::string base = theApp.m_strScenarioSet;
    m_pFileSet = std::make_unique<CFileSet>();
    const std::string basePath = ResolveGamePath(theApp.m_strSaveDir + base);
    // A set that opens but has no parts is refused like one that does not open.
    if (basePath.empty() || !m_pFileSet->Open(basePath, SCENARIO_CACHE_FILES, 0) || m_pFileSet->PartCount() == 0) {
        Fail(PackUnusableMessage(base));
        m_pFileSet.reset();
        return;
    }
    m_bCreated = true;
}

CScenarioEngine::~CScenarioEngine() { Destroy(); }

bool CScenarioEngine::UseConfiguredKey() {
    // The setup file may name a key file of the descrambler's constants; without one the built-in key stays.
    const std::string folder = theApp.m_strGameDir.empty() ? "." : theApp.m_strGameDir;
    const auto setup = platform::ResolvePath(folder, GetSetupFilePath());
    const std::string keyFile = setup ? GetStartUpInfo("SCENARIOKEY", "", 260, *setup) : std::string();
    if (keyFile.empty()) return true;
    std::string error;
    const auto path = platform::ResolvePath(folder, keyFile);
    // A key file that is named but cannot be used is an error; the engine does not fall back to
    // the built-in key.
    if (path && theScenarioCipher.LoadKeyFile(*path, &error)) return true;
    Fail(LoadFailedMessage(keyFile));
    return false;
}

// Drops the scenario code, its files and both stacks, but keeps the variables, flags and read
// marks for whoever still needs them.
void CScenarioEngine::Destroy() {
    ReleaseMusicFile();
    m_pFileSet.reset();
    m_image = {};
    m_subStack.clear();
    m_scenarioStack.clear();
}

// Unlike Fail, this leaves m_dwError alone, so the scenario goes on afterwards.
void CScenarioEngine::ShowNotice(const std::string& message) {
    if (m_pWindow) m_pWindow->ShowMessage(message, MB_OK);
    else std::fprintf(stderr, "%s\n", message.c_str());
}

void CScenarioEngine::Fail(const std::string& message, bool handIcon) {
    // Set before the message appears, so a Step made while it is showing already returns false.
    m_dwError = 1;
    if (m_pWindow) m_pWindow->ShowMessage(message, handIcon ? MB_ICONSTOP : MB_OK);
    else std::fprintf(stderr, "%s\n", message.c_str());
}

bool CScenarioEngine::ResumeFrom(int32_t expected) {
    if (m_nState != expected) {
        std::fprintf(stderr, "scenario engine: resume for state %d ignored in state %d\n", expected, m_nState);
        return false;
    }
    Resume();
    return true;
}

bool CScenarioEngine::Tick(uint32_t now) {
    m_dwLastTick = now;
    // An open menu holds back every wait but does not move deadlines: a timer that runs out
    // meanwhile ends on the first Tick after the menu closes.
    if (m_pWindow && m_pWindow->IsAnyMenuOpen()) return false;
    switch (m_nState) {
    // With a deadline of 5 just past the wrap, a now of 0xFFFFFFFB gives -10, so the wait goes on.
    case WAIT_TIMER:
        // Compared by signed difference, so the clock's wrap never stalls a wait.
        if (int32_t(now - m_dwWaitDeadline) >= 0) {
            Resume();
            return true;
        }
        return false;
    case WAIT_CLICK: return PollClickWait();
    case WAIT_AUTO:
    case WAIT_AUTO_VOICE: return PollAutoWait(now);
    case WAIT_INPUT: return PollInputWait();
    case ENGINE_START:
        // Without an opened file set the read marks are not loaded.
        if (m_bCreated) LoadReadMarks();
        // A start scenario that fails to load leaves the error flag for Step to report.
        LoadScenario(theApp.m_strStartScenario);
        m_nState = ENGINE_RUNNING;
        return true;
    case ENGINE_RUNNING: return true;
    // Opcode 0x09 is polled here; other opcodes left as the state return false below until
    // something calls Resume.
    case 0x09: return m_pGroups->external.PollProgram();
    default: return false;
    }
}

// False means an error. True does not mean that an instruction ran: a waiting or unready engine
// returns it too.
bool CScenarioEngine::Step() {
    if (m_dwError) return false;
    if (m_nState != ENGINE_RUNNING || (m_pWindow && m_pWindow->IsAnyMenuOpen()) || !m_bReady) return true;
    // Handled between instructions, when m_nPc already points at the next one, so the called
    // scenario returns there. Clearing the flag first makes one request cause one call.
    if (m_bPendingSub) {
        m_bPendingSub = 0;
        CallScenario(m_strPendingSub);
        return !m_dwError;
    }
    auto header = ReadInstructionHeader(m_image.code, m_nPc);
    if (!header) {
        if (m_nPc >= m_image.code.size()) Fail(MSG_SCENARIO_RAN_PAST_END);
        else Fail(BrokenInstructionMessage(m_strName, m_nPc));
        return false;
    }
    m_header = *header;
    m_nStart = m_nPc;
    // Must come before the handler runs, because the handler may resume or choose a wait state,
    // which a later assignment would overwrite.
    m_nState = header->opcode;
    m_bPcReplaced = 0;
    // The span runs to the end of the code, while the second argument marks the instruction's end:
    // length 7 with a 2-byte header leaves 5 operand bytes.
    m_reader = OperandReader(std::span<const uint8_t>(m_image.code).subspan(m_nStart + header->headerSize),
                             header->length - header->headerSize);
    const bool advance = m_dispatch.Run(header->opcode);
    // Tested after the handler, which has by then worked with zeros for the missing operands. An
    // error the handler raised itself is not reported twice.
    if (!m_reader.ok() && !m_dwError) {
        Fail(BrokenInstructionMessage(m_strName, m_nStart));
        return false;
    }
    // A handler that returns false without moving m_nPc has its instruction run again once the
    // engine resumes.
    if (advance && !m_bPcReplaced) m_nPc = m_nStart + header->length;
    return !m_dwError;
}

// Operand fetchers.
uint8_t CScenarioEngine::FetchByte() { return m_reader.Byte(); }
uint16_t CScenarioEngine::FetchWord() { return m_reader.Word(); }
uint32_t CScenarioEngine::FetchDword() { return m_reader.Dword(); }
int32_t CScenarioEngine::ResolveValue(uint32_t raw) const { return m_pVars->ResolveOperand(raw); }
int32_t CScenarioEngine::FetchValue() { return ResolveValue(m_reader.Dword()); }
std::string CScenarioEngine::FetchName() { return m_reader.Name(); }
std::string CScenarioEngine::FetchString() { return m_reader.String(); }
std::string CScenarioEngine::FetchLine(size_t maxLength) { return m_reader.Line(maxLength); }
std::span<const uint8_t> CScenarioEngine::FetchText() { return m_reader.Rest(); }

// Stacks and jumps.
void CScenarioEngine::ResetStacks() {
    m_subStack.clear();
    m_scenarioStack.clear();
    // The level rises and falls with the scenario stack, so both must be cleared together.
    m_nNesting = 0;
}

bool CScenarioEngine::JumpToOffset(uint32_t offset) {
    // Offsets kept across scenario calls may not fit the code that is current now.
    if (offset > m_image.code.size()) {
        Fail(ReturnOutOfRangeMessage(m_strName, offset));
        return false;
    }
    // An offset equal to the code size gets this far; the next instruction read then reports that
    // the scenario ran past its end.
    m_nPc = offset;
    m_bPcReplaced = 1;
    return true;
}

bool CScenarioEngine::JumpToLabel(uint32_t label) {
    if (label >= m_image.labels.size()) {
        Fail(LabelOutOfRangeMessage(m_strName, label));
        return false;
    }
    return JumpToOffset(m_image.labels[label]);
}

bool CScenarioEngine::PushSubroutine(uint32_t returnOffset) {
    if (m_subStack.size() >= SUBROUTINE_STACK_SIZE) {
        Fail(MSG_STACK_OVERFLOW);
        return false;
    }
    m_subStack.push_back(returnOffset);
    return true;
}

bool CScenarioEngine::CallScenario(std::string_view name) {
    // The debug flags hold one byte per level 0..16: a 17th nested call has no room.
    if (m_scenarioStack.size() >= SCENARIO_STACK_SIZE || m_nNesting + 1 >= SCENARIO_STACK_SIZE) {
        Fail(MSG_STACK_OVERFLOW);
        return false;
    }
    // m_nPc is saved as it stands, so the caller must already have set it to the place where
    // execution continues.
    m_scenarioStack.push_back({m_strName, m_nPc});
    ++m_nNesting;
    m_debugFlags[m_nNesting] = 0;
    return LoadScenario(name);
}

bool CScenarioEngine::ReturnScenario() {
    if (m_scenarioStack.empty() || m_nNesting == 0) {
        Fail(MSG_NO_SCENARIO_RETURN);
        return false;
    }
    // A copy, since pop_back destroys the entry while its name and offset are still needed.
    const ScenarioReturn back = m_scenarioStack.back();
    m_scenarioStack.pop_back();
    --m_nNesting;
    if (!LoadScenario(back.name)) return false;
    // Comes after the load, so the offset is checked against the code it belongs to.
    return JumpToOffset(back.offset);
}

bool CScenarioEngine::Restart(std::string_view name) {
    StopVoiceAndWaitedSe();
    if (m_pWindow) m_pWindow->EndTemporaryCursor();
    ResetStacks();
    const bool loaded = LoadScenario(name);
    // Done even when the load failed, so no wait of the old scenario remains as the state.
    Resume();
    return loaded;
}

// Only notes the name; Step makes the call. A second request before that replaces the first.
void CScenarioEngine::RequestSubScenario(std::string_view name) {
    m_strPendingSub = name;
    m_bPendingSub = 1;
}

// Slot information.
void CScenarioEngine::SetSlotInfoLine1(std::string_view text) {
    // Clearing the whole line first removes the tail of a longer old text. At most 79 characters
    // are copied, so the last byte stays zero.
    std::fill(m_slotInfo.begin(), m_slotInfo.begin() + SLOT_INFO_LINE, '\0');
    std::copy_n(text.begin(), std::min(text.size(), SLOT_INFO_LINE - 1), m_slotInfo.begin());
}

void CScenarioEngine::SetSlotInfoLine2(std::string_view text) {
    std::fill(m_slotInfo.begin() + SLOT_INFO_LINE, m_slotInfo.end(), '\0');
    std::copy_n(text.begin(), std::min(text.size(), SLOT_INFO_LINE - 1), m_slotInfo.begin() + SLOT_INFO_LINE);
}

// The block must hold both lines, 2 x 80 = 160 bytes, as must the one filled by
// GetCurrentSlotInfo.
void CScenarioEngine::SetSlotInfo(const uint8_t* block) { std::memcpy(m_slotInfo.data(), block, m_slotInfo.size()); }

void CScenarioEngine::GetCurrentSlotInfo(uint8_t* block) const { std::memcpy(block, m_slotInfo.data(), m_slotInfo.size()); }

// The leading :: selects the free function; the bare name would find this member instead.
bool CScenarioEngine::LoadReadMarks() { return ::LoadReadMarks(*m_pReadMarks, theSaveFile); }

bool CScenarioEngine::SaveReadMarks() { return ::SaveReadMarks(*m_pReadMarks, theSaveFile); }

void CScenarioEngine::SetVariable(int index, int32_t value) { m_pVars->Set(index, value); }

uint16_t CScenarioEngine::GetGlobalFlagCount() const { return theSaveFile.GetGlobalFlagCount(); }

// Compares what follows the last dot, ignoring ASCII case: "a.b.TXT" matches both "txt" and
// ".txt". A name without a dot matches nothing, not even an empty extension.
bool CScenarioEngine::IsExtension(std::string_view fileName, std::string_view extension) {
    const size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos) return false;
    const std::string_view ext = fileName.substr(dot + 1);
    if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
    return ext.size() == extension.size() &&
           std::equal(ext.begin(), ext.end(), extension.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? a + 32 : a) == (b >= 'A' && b <= 'Z' ? b + 32 : b);
           });
}
