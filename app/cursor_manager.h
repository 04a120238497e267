#pragma once
#include <cstdint>
#include <string>

class CFileSet;

// 46 cursor slots: system cursors with ids -14..-1 in slots 0..13 and the
// scenario's custom cursors 0..31 in slots 14..45; a normal and a temporary cursor.
class CCursorManager {
public:
    static constexpr int SLOT_COUNT = 46;

    CCursorManager();
    virtual ~CCursorManager();
    CCursorManager(const CCursorManager&) = delete;
    CCursorManager& operator=(const CCursorManager&) = delete;

    static int SlotOf(int id) { return (id + 14) % SLOT_COUNT; }

    // Decodes a cursor file read from the data set into the id's slot.
    bool LoadCustom(int id, const std::string& name);
    // The same from bytes already in memory.
    bool LoadCustomFromMemory(int id, const uint8_t* bytes, size_t size);
    void SetNormal(int id);
    void SetTemporary(int id);
    void EndTemporary();
    void ShowNow(int id);
    void Refresh();
    void Apply(int slot);

    // The data set custom cursors are read from (the main window's).
    void SetDataSet(CFileSet* set) { m_pDataSet = set; }
    int GetNormalSlot() const { return m_nNormal; }
    int GetTemporarySlot() const { return m_nTemporary; }
    int GetShownSlot() const { return m_nShown; }
    bool HasCursor(int slot) const { return slot >= 0 && slot < SLOT_COUNT && m_hCursors[slot] != 0; }
    uint32_t GetHandle(int slot) const { return HasCursor(slot) ? m_hCursors[slot] : 0; }

private:
    static bool IsValidId(int id) { return id >= -14; }
    void Show(int slot);

    uint32_t m_hCursors[SLOT_COUNT] = {};
    int m_nNormal = 1;
    int m_nTemporary = -1;
    int m_nShown = -1;
    CFileSet* m_pDataSet = nullptr;
};
