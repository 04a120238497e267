// Save slots: the whole game state in one section of the save file, written
// all or nothing, and read back whole and checked before any of it reaches
// the running game.
#include "core/message_box.h"
#include "core/system_messages.h"
#include "graphics/screen.h"
#include "platform/local_time.h"
#include "resources/byte_reader.h"
#include "resources/save_file.h"
#include "state/flag_array.h"
#include "state/var_array.h"
#include "scenario/engine_window.h"
#include "scenario/scenario_engine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Lays out a BITMAPINFOHEADER by hand: 40 bytes long, one plane, 24 bits a pixel. The memset
// leaves the compression field 0, which means plain RGB.
void PutThumbnailHeader(uint8_t* p) {
    std::memset(p, 0, SLOT_THUMB_HEADER_BYTES);
    WriteLe32(p, 40);
    WriteLe32(p + 4, uint32_t(THUMB_WIDTH));
    WriteLe32(p + 8, uint32_t(-THUMB_HEIGHT));  // rows from the top
    WriteLe16(p + 12, 1);
    WriteLe16(p + 14, 24);
}

// Without a window the text goes to stderr, so a failure is still reported.
void ShowStop(CEngineWindow* window, const char* text) {
    if (window) window->ShowMessage(text, MB_OK | MB_ICONSTOP);
    else std::fprintf(stderr, "%s\n", text);
}

SlotDate FromLocalTime(const platform::LocalTime& t) {
    return SlotDate{t.year, t.month, t.dayOfWeek, t.day, t.hour, t.minute, t.second, t.milliseconds};
}

}  // namespace

bool CScenarioEngine::IsSlotUsed(int slot) { return IsSaveSlotUsed(theSaveFile, slot); }

// The decoder gets the running game's flag-byte and variable counts along with the slot's bytes.
// An unused slot and a section it cannot decode both come back as nullopt.
std::optional<SaveSlotRecord> CScenarioEngine::ReadSlot(int slot) const {
    if (!IsSlotUsed(slot)) return std::nullopt;
    return DecodeSaveSlot(theSaveFile.SectionData(slot), size_t(m_pFlags->GetByteCount()), size_t(m_pVars->GetCount()));
}

// Collects the running game into one record and changes nothing in the engine. The drawing log can
// come from a stage alone; without one it stays empty, which LoadSlot accepts.
SaveSlotRecord CScenarioEngine::MakeSlotRecord(int slot, int32_t thumbSource) const {
    SaveSlotRecord r;
    r.date = FromLocalTime(platform::NowLocalTime());
    CScreen* stage = m_pWindow ? m_pWindow->Stage() : nullptr;
    if (stage) {
        r.thumbnail.assign(SLOT_THUMB_BLOCK_BYTES, 0);
        PutThumbnailHeader(r.thumbnail.data());
        const std::string name = m_pWindow->ThumbImage();
        stage->MakeThumbnail(r.thumbnail.data() + SLOT_THUMB_HEADER_BYTES, thumbSource, name.c_str());
        r.drawLog = stage->SaveDrawLog();
    } else if (IsSlotUsed(slot)) {
        // No thumbnail can be made: the slot keeps the one it had.
        const auto old = theSaveFile.SectionData(slot);
        // A section too short to hold the whole thumbnail block is not copied from, as the
        // iterators would run past its end.
        if (old.size() >= SLOT_THUMB_HEADER_OFFSET + SLOT_THUMB_BLOCK_BYTES)
            r.thumbnail.assign(old.begin() + SLOT_THUMB_HEADER_OFFSET,
                               old.begin() + SLOT_THUMB_HEADER_OFFSET + SLOT_THUMB_BLOCK_BYTES);
    }
    std::copy(m_slotInfo.begin(), m_slotInfo.end(), r.info.begin());
    const auto& flagBytes = m_pFlags->Bytes();
    // The flag count and the stored bytes may differ in size, so the shorter of the two bounds the
    // copy.
    r.flags.assign(flagBytes.begin(), flagBytes.begin() + std::min<std::ptrdiff_t>(m_pFlags->GetByteCount(), std::ptrdiff_t(flagBytes.size())));
    m_pVars->Write(r.variables);
    r.sound = WriteSoundState();
    if (m_pWindow) {
        const std::string name = m_pWindow->ThumbImage();
        // A long name is cut to leave the last byte for the terminating zero, since LoadSlot reads
        // the name back as a C string.
        std::copy_n(name.begin(), std::min(name.size(), r.thumbName.size() - 1), r.thumbName.begin());
    }
    return r;
}

// A slot out of range is refused silently; a failed write is reported to the player.
bool CScenarioEngine::SaveSlot(int slot, int32_t thumbSource) {
    if (slot < 0 || slot >= SAVE_SLOT_COUNT) return false;
    // The record is complete and encoded before the save file is touched.
    const auto bytes = EncodeSaveSlot(MakeSlotRecord(slot, thumbSource));
    if (theSaveFile.ReplaceSection(slot, uint32_t(slot + 3), bytes)) return true;
    ShowStop(m_pWindow, MSG_SAVE_FAILED);
    return false;
}

bool CScenarioEngine::LoadSlot(int slot) {
    if (!IsSlotUsed(slot)) {
        ShowStop(m_pWindow, MSG_NO_SAVE_DATA);
        return false;
    }
    auto r = ReadSlot(slot);
    // A drawing log the stage would refuse is a damaged slot too: the loaded
    // game would show another picture than the one saved.
    std::vector<DrawOpRecord> records;
    // ParseBlob is called for its verdict alone: the records are dropped, and the raw blob is what
    // HoldDrawLog receives below.
    if (!r || (!r->drawLog.empty() && !CDrawOpLog::ParseBlob(r->drawLog.data(), r->drawLog.size(), records))) {
        ShowStop(m_pWindow, MSG_SAVE_READ_FAILED);
        return false;
    }
    // From here on the running game is overwritten with no way back, so any check that can refuse
    // the slot belongs above this line.
    m_bInterruptPending = 0;
    SetSlotInfo(reinterpret_cast<const uint8_t*>(r->info.data()));
    m_pFlags->ReadBytes(r->flags);
    m_pVars->Read(r->variables);
    ReadSoundState(r->sound.data(), r->sound.size());
    if (m_pWindow) m_pWindow->SetThumbImage(r->thumbName.data());
    HoldDrawLog(std::move(r->drawLog));
    // Comes after the flags, variables, sound state and drawing log are set, so whatever the
    // restarted scenario runs finds the loaded values.
    Restart("LOAD");
    return true;
}

// If the load fails, the open windows and the current wait are left as they are. On success
// EndWait also switches off the right-click menu and quick save before it resumes the engine.
bool CScenarioEngine::LoadGame(int slot) {
    if (!LoadSlot(slot)) return false;
    if (m_pWindow) m_pWindow->CloseGameWindows();
    EndWait();
    return true;
}

// Gives an offset in the save file, not in the slot. Part 6 is the start of the flags and part 7
// the first byte behind them: with 100 flag bytes, part 7 lies 100 bytes after part 6. Unlisted
// numbers, 5 among them, give nullopt.
std::optional<uint64_t> CScenarioEngine::SeekSlotPart(int slot, int part) const {
    if (!IsSlotUsed(slot)) return std::nullopt;
    const uint64_t base = theSaveFile.Section(slot).offset;
    switch (part) {
    case 1:
    case 2: return base;
    case 4: return base + SLOT_THUMB_HEADER_OFFSET;
    case 3: return base + SLOT_INFO_OFFSET;
    case 6:
    case 7: {
        const auto layout = FindSlotLayout(theSaveFile.SectionData(slot), size_t(m_pFlags->GetByteCount()),
                                           size_t(m_pVars->GetCount()));
        if (!layout) return std::nullopt;
        return base + SLOT_FLAGS_OFFSET + (part == 7 ? layout->flagBytes : 0);
    }
    default: return std::nullopt;
    }
}

int CScenarioEngine::FindNewestSlot() { return FindNewestSaveSlot(theSaveFile); }

void CScenarioEngine::StoreNewestSlot(int variable) {
    if (variable >= 0 && variable < m_pVars->GetCount()) m_pVars->Set(variable, FindNewestSlot());
}

// Copies saved flags into flags (kind 0) or into variables as 0 or 1 (kind 1). A bad argument or
// an unreadable slot changes nothing; a range that is too long is cut at the end of the saved
// flags or of the target.
void CScenarioEngine::LoadSlotFlags(int first, int slot, int sourceFirst, int count, int kind) {
    if (first < 0 || sourceFirst < 0 || count < 0 || (kind != 0 && kind != 1)) return;
    const auto r = ReadSlot(slot);
    if (!r) return;
    const int64_t saved = int64_t(r->flags.size()) * 8;
    const int64_t room = kind == 0 ? m_pFlags->GetCount() : m_pVars->GetCount();
    // The 64-bit index keeps first + i and sourceFirst + i from overflowing when the scenario
    // passes very large numbers.
    for (int64_t i = 0; i < count && sourceFirst + i < saved && first + i < room; ++i) {
        const int64_t bit = sourceFirst + i;
        // Flags are packed lowest bit first: flag 10 is bit 2 of byte 1.
        const bool on = (r->flags[size_t(bit / 8)] >> (bit % 8)) & 1;
        if (kind == 0) m_pFlags->Set(int(first + i), on ? 1 : 0);
        else m_pVars->Set(int(first + i), on ? 1 : 0);
    }
}

void CScenarioEngine::LoadSlotVars(int first, int slot, int sourceFirst, int count) {
    if (first < 0 || sourceFirst < 0 || count < 0) return;
    const auto r = ReadSlot(slot);
    if (!r) return;
    // Each value takes four bytes, so 4000 saved bytes hold 1000 variables, and variable 3 starts
    // at byte 12.
    const int64_t saved = int64_t(r->variables.size() / 4);
    for (int64_t i = 0; i < count && sourceFirst + i < saved && first + i < m_pVars->GetCount(); ++i)
        m_pVars->Set(int(first + i), int32_t(ReadLe32(&r->variables[size_t(sourceFirst + i) * 4])));
}

// Writes 1 or 0 for each slot from firstSlot on, and leaves targets beyond the last slot
// untouched. Any kind but 0 means variables here, whereas LoadSlotFlags refuses kinds other than 0
// and 1.
void CScenarioEngine::GetSlotsUsed(int first, int firstSlot, int count, int kind) {
    if (first < 0 || count < 0) return;
    const int64_t room = kind == 0 ? m_pFlags->GetCount() : m_pVars->GetCount();
    for (int64_t i = 0; i < count && firstSlot + i < SAVE_SLOT_COUNT && first + i < room; ++i) {
        const bool used = IsSlotUsed(int(firstSlot + i));
        if (kind == 0) m_pFlags->Set(int(first + i), used ? 1 : 0);
        else m_pVars->Set(int(first + i), used ? 1 : 0);
    }
}

// Slot -1 stands for the running game's own block. The caller's buffer must have room for all of
// m_slotInfo, as no size is passed.
bool CScenarioEngine::GetSlotInfo(int slot, char* block) const {
    if (!block) return false;
    if (slot == -1) {
        std::copy(m_slotInfo.begin(), m_slotInfo.end(), block);
        return true;
    }
    return IsSlotUsed(slot) && ReadSlotInfo(theSaveFile.SectionData(slot), block);
}

// Slot -1 gives the present time. When false is returned, date keeps its old value.
bool CScenarioEngine::GetSlotDate(int slot, SlotDate& date) const {
    if (slot == -1) {
        date = FromLocalTime(platform::NowLocalTime());
        return true;
    }
    if (!IsSlotUsed(slot)) return false;
    const auto d = ReadSlotDate(theSaveFile.SectionData(slot));
    if (d) date = *d;
    return d.has_value();
}
