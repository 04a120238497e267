#include "scenario/commands_save.h"

#include "graphics/screen.h"
#include "resources/save_file.h"
#include "state/var_array.h"
#include "scenario/dispatch_table.h"
#include "scenario/engine_window.h"
#include "scenario/scenario_engine.h"

#include <cstring>

void CSaveCommands::Register(CDispatchTable& table) {
    table.Bind<&CSaveCommands::CmdDrawSlotThumbnail>(0x6f, *this);
    table.Bind<&CSaveCommands::CmdSetThumbImage>(0xea, *this);
    table.Bind<&CSaveCommands::CmdClearThumbImage>(0xeb, *this);
    table.Bind<&CSaveCommands::CmdSaveData>(0xef, *this);
    table.Bind<&CSaveCommands::CmdEnableQuickSave>(0xf5, *this);
    table.Bind<&CSaveCommands::CmdSetSaveTitle>(0xf7, *this);
}

bool CSaveCommands::CmdSaveData() {
    const uint8_t sub = m_e.FetchByte();
    // Every sub-operation resumes first: a load restarts the engine, which then runs "LOAD".
    m_e.Resume();
    switch (sub) {
    case 1: {
        // Named locals fix the reading order; two fetches written as call arguments could run in
        // either order.
        const int32_t slot = m_e.FetchValue();
        const int32_t source = m_e.FetchValue();
        m_e.SaveSlot(slot, source);
        break;
    }
    case 2: m_e.LoadSlot(m_e.FetchValue()); break;
    case 3: SlotRangeOperation(); break;
    case 4: StoreSlotDate(); break;
    case 5: DrawSlotTitle(); break;
    case 6: {
        int32_t v[5];
        for (auto& x : v) x = m_e.FetchValue();
        if (CScreen* stage = m_e.Window() ? m_e.Window()->Stage() : nullptr)
            stage->SetTextBlockLayout(v[0], v[1], v[2], v[3], v[4] != 0);
        break;
    }
    case 7: {
        const int32_t menu = m_e.FetchValue();
        const int32_t mode = m_e.FetchValue();
        // The menu number counts from 1 here and the mode is shifted by 5: menu 1 with mode 0
        // becomes SetMenuMode(0, 5).
        if (m_e.Window()) m_e.Window()->SetMenuMode(menu - 1, mode + 5);
        break;
    }
    case 8: {
        const int32_t menu = m_e.FetchValue();
        const uint16_t count = m_e.FetchWord();
        for (int i = 0; i < count; ++i) {
            // The line is fetched outside the window test, so the loop consumes all its texts even
            // with no window.
            const std::string text = m_e.FetchLine(255);
            if (m_e.Window()) m_e.Window()->SetMenuResourceName(menu, i, text);
        }
        break;
    }
    default: break;
    }
    return true;
}

void CSaveCommands::SlotRangeOperation() {
    const uint8_t kind = m_e.FetchByte();
    int32_t v[5] = {};
    static constexpr int COUNTS[] = {5, 4, 4, 1};
    // This check must come before COUNTS is indexed, as the table has four entries. An unknown
    // kind reads no further operands.
    if (kind > 3) return;
    for (int i = 0; i < COUNTS[kind]; ++i) v[i] = m_e.FetchValue();
    switch (kind) {
    case 0: m_e.LoadSlotFlags(v[0], v[1], v[2], v[3], v[4]); break;
    case 1: m_e.LoadSlotVars(v[0], v[1], v[2], v[3]); break;
    case 2: m_e.GetSlotsUsed(v[0], v[1], v[2], v[3]); break;
    default: m_e.StoreNewestSlot(v[0]); break;
    }
}

// The six operands after the slot are variable numbers, filled in the order year, month, day,
// hour, minute, second. If the slot has no date, the variables keep their values.
void CSaveCommands::StoreSlotDate() {
    const int32_t slot = m_e.FetchValue();
    int32_t vars[6];
    for (auto& v : vars) v = m_e.FetchValue();
    SlotDate d;
    if (!m_e.GetSlotDate(slot, d)) return;
    const int32_t values[6] = {d.year, d.month, d.day, d.hour, d.minute, d.second};
    for (int i = 0; i < 6; ++i) m_e.SetVariable(vars[i], values[i]);
}

void CSaveCommands::DrawSlotTitle() {
    const int32_t stageSlot = m_e.FetchValue();
    const int32_t x = m_e.FetchValue();
    const int32_t y = m_e.FetchValue();
    const int32_t slot = m_e.FetchValue();
    char info[SLOT_INFO_BYTES];
    // Slot -1 skips the used test and goes straight to GetSlotInfo, which can still refuse it.
    if (slot != -1 && !CScenarioEngine::IsSlotUsed(slot)) return;
    if (!m_e.GetSlotInfo(slot, info)) return;
    // The info lines end in a zero each, so the text block stops at the first line.
    info[SLOT_INFO_LINE_BYTES - 1] = 0;
    if (CScreen* stage = m_e.Window() ? m_e.Window()->Stage() : nullptr)
        stage->DrawTextBlock(stageSlot, x, y, std::string_view(info, std::strlen(info)));
}

bool CSaveCommands::CmdSetThumbImage() {
    const std::string name = m_e.FetchString();
    m_e.Resume();
    if (m_e.Window()) m_e.Window()->SetThumbImage(name);
    return true;
}

bool CSaveCommands::CmdClearThumbImage() {
    m_e.Resume();
    if (m_e.Window()) m_e.Window()->SetThumbImage({});
    return true;
}

bool CSaveCommands::CmdEnableQuickSave() {
    const uint8_t on = m_e.FetchByte();
    m_e.Resume();
    if (!m_e.Window()) return true;
    m_e.Window()->SetQuickSaveEnabled(on != 0);
    // A value of 1 allows quick load as well; any other nonzero value allows only quick save. Zero
    // turns quick save off and leaves quick load as it was.
    if (on == 1) m_e.Window()->SetQuickLoadEnabled(true);
    return true;
}

bool CSaveCommands::CmdSetSaveTitle() {
    m_e.SetSlotInfoLine1(m_e.FetchLine(255));
    m_e.Resume();
    return true;
}

bool CSaveCommands::CmdDrawSlotThumbnail() {
    const int32_t slot = m_e.FetchValue();
    const int32_t stageSlot = m_e.FetchValue();
    const int32_t x = m_e.FetchValue();
    const int32_t y = m_e.FetchValue();
    m_e.Resume();
    CScreen* stage = m_e.Window() ? m_e.Window()->Stage() : nullptr;
    // The used test comes before the section is read, so an empty slot draws nothing.
    if (!stage || !CScenarioEngine::IsSlotUsed(slot)) return true;
    const auto data = theSaveFile.SectionData(slot);
    // The section must hold the whole pixel block past its offset, or LoadThumbnail would be given
    // a range beyond the data.
    if (data.size() < SLOT_THUMB_PIXELS_OFFSET + SLOT_THUMB_PIXEL_BYTES) return true;
    stage->LoadThumbnail(data.data() + SLOT_THUMB_PIXELS_OFFSET, SLOT_THUMB_PIXEL_BYTES, stageSlot, x, y);
    return true;
}
