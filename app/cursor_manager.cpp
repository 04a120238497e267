/*
 * Keeps the host's cursor handles by slot and decides which one is on screen, a temporary cursor
 * going before the normal one. Slots start with system cursors and can be replaced from cursor
 * files; the handles belong to the manager, which frees them at its end. Changes of cursor go
 * through Show, which notes the slot so that Apply can skip a repeat.
 */
#include "app/cursor_manager.h"

#include <vector>

#include "platform/cursor_file.h"
#include "platform/host.h"
#include "resources/file_set.h"

namespace {

using platform::SystemCursor;

// The system cursors of ids -14 to -1, in slot order.
constexpr SystemCursor SYSTEM_CURSORS[14] = {
    SystemCursor::Wait,     SystemCursor::UpArrow, SystemCursor::SizeWE,   SystemCursor::SizeNWSE,
    SystemCursor::SizeNS,   SystemCursor::SizeNESW, SystemCursor::SizeAll, SystemCursor::SizeAll,
    SystemCursor::No,       SystemCursor::Arrow,   SystemCursor::IBeam,    SystemCursor::Cross,
    SystemCursor::Arrow,    SystemCursor::AppStarting,
};

// Slot 1 (the up arrow) is the normal cursor at start and after its slot is reloaded.
constexpr int FALLBACK_NORMAL = 1;

platform::Host* Host() { return platform::GetHost(); }

}  // namespace

CCursorManager::CCursorManager() {
    if (platform::Host* host = Host())
        for (int slot = 0; slot < 14; ++slot) m_hCursors[slot] = host->CreateSystemCursor(SYSTEM_CURSORS[slot]);
}

CCursorManager::~CCursorManager() {
    if (platform::Host* host = Host())
        for (uint32_t handle : m_hCursors)
            if (handle) host->FreeCursor(handle);
}

bool CCursorManager::LoadCustom(int id, const std::string& name) {
    if (!IsValidId(id) || !m_pDataSet) return false;
    std::vector<uint8_t> bytes;
    if (!m_pDataSet->ReadWholeEntry(name, bytes)) return false;
    return LoadCustomFromMemory(id, bytes.data(), bytes.size());
}

bool CCursorManager::LoadCustomFromMemory(int id, const uint8_t* bytes, size_t size) {
    platform::Host* host = Host();
    if (!IsValidId(id) || !host) return false;
    const int slot = SlotOf(id);
    // The new cursor is decoded and created before the old one is freed, so a failure leaves the
    // slot as it was.
    auto image = platform::DecodeCursorFile(bytes, size);
    if (!image) return false;
    const uint32_t handle = host->CreateCursor(*image);
    if (!handle) return false;
    if (m_hCursors[slot]) host->FreeCursor(m_hCursors[slot]);
    m_hCursors[slot] = 0;
    // No index may go on standing for the freed handle. With m_nShown at -1 the next Apply reaches
    // the host even for this slot; the new cursor is not shown until then.
    if (m_nNormal == slot) m_nNormal = FALLBACK_NORMAL;
    if (m_nTemporary == slot) m_nTemporary = -1;
    if (m_nShown == slot) m_nShown = -1;
    m_hCursors[slot] = handle;
    return true;
}

void CCursorManager::SetNormal(int id) {
    if (!IsValidId(id) || !HasCursor(SlotOf(id))) return;
    // A new normal cursor also ends a temporary one.
    m_nTemporary = -1;
    m_nNormal = SlotOf(id);
    Apply(m_nNormal);
}

void CCursorManager::SetTemporary(int id) {
    if (!IsValidId(id) || !HasCursor(SlotOf(id))) return;
    m_nTemporary = SlotOf(id);
    Apply(m_nTemporary);
}

void CCursorManager::EndTemporary() {
    // Only a temporary cursor that is still on screen is replaced; one put up since by ShowNow
    // stays.
    const bool wasShown = m_nTemporary != -1 && m_nTemporary == m_nShown;
    m_nTemporary = -1;
    if (wasShown) Refresh();
}

// Leaves the normal and temporary choices alone, so the next Refresh takes this cursor away again.
void CCursorManager::ShowNow(int id) {
    if (!IsValidId(id) || !HasCursor(SlotOf(id))) return;
    Show(SlotOf(id));
}

void CCursorManager::Refresh() { Show(m_nTemporary != -1 ? m_nTemporary : m_nNormal); }

void CCursorManager::Apply(int slot) {
    if (slot == m_nShown) return;
    Show(slot);
}

void CCursorManager::Show(int slot) {
    // An empty slot leaves the present cursor on screen and m_nShown unchanged.
    if (!HasCursor(slot)) return;
    if (platform::Host* host = Host()) host->SetCursor(m_hCursors[slot]);
    m_nShown = slot;
}
