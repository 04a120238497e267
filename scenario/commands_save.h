#pragma once
// The save-data commands: slots saved, loaded and read, their dates and
// titles, the save title and thumbnail image, quick save allowed, and a
// slot's thumbnail drawn on the stage.
#include <cstdint>

class CDispatchTable;
class CScenarioEngine;

class CSaveCommands {
public:
    explicit CSaveCommands(CScenarioEngine& engine) : m_e(engine) {}
    void Register(CDispatchTable& table);

private:
    bool CmdSaveData();
    bool CmdSetThumbImage();
    bool CmdClearThumbImage();
    bool CmdEnableQuickSave();
    bool CmdSetSaveTitle();
    bool CmdDrawSlotThumbnail();

    void SlotRangeOperation();
    void StoreSlotDate();
    void DrawSlotTitle();

    CScenarioEngine& m_e;
};
