/*
 * Sets up the choice popup from script commands that place it, give it its pictures and add its
 * items. Each handler reads all its operands first, asks Popup() for the target, applies the
 * change if there is one, and resumes the engine. The two picture commands also raise the engine's
 * error flag on failure, while layout and items pass over a missing popup.
 */
#include "scenario/commands_popup.h"

#include <cstdint>

#include "scenario/dispatch_table.h"
#include "scenario/engine_window.h"
#include "scenario/scenario_engine.h"
#include "ui/popup/select_wnd.h"

namespace {

constexpr uint8_t FIRST_POPUP_WINDOW = 5;
constexpr uint8_t LAYOUT_FREE = 1;
constexpr uint8_t LAYOUT_HOME = 2;
constexpr uint8_t LAYOUT_SIZE = 4;
constexpr uint8_t LAYOUT_STAY = 8;

}  // namespace

void CPopupCommands::Register(CDispatchTable& table) {
    table.Bind<&CPopupCommands::CmdLayout>(0x10, *this);
    table.Bind<&CPopupCommands::CmdCreate>(0x11, *this);
    table.Bind<&CPopupCommands::CmdButtons>(0x12, *this);
    table.Bind<&CPopupCommands::CmdAddItem>(0x14, *this);
}

// Null has two causes, a window number below 5 or no popup to reach, so callers that must tell
// them apart test the number again.
CSelectWnd* CPopupCommands::Popup(uint8_t window) const {
    if (window < FIRST_POPUP_WINDOW || !m_e.m_pWindow) return nullptr;
    return m_e.m_pWindow->SelectWnd();
}

bool CPopupCommands::CmdLayout() {
    const uint8_t window = m_e.FetchByte();
    const int32_t x = m_e.FetchValue();
    const int32_t y = m_e.FetchValue();
    const int32_t width = m_e.FetchValue();
    const int32_t height = m_e.FetchValue();
    const uint8_t flags = m_e.FetchByte();
    if (CSelectWnd* popup = Popup(window)) {
        // Free placement is set on every call, so leaving bit 1 out turns it off. Flags 6 set the
        // home position, move there and resize; flags 10 set the home position without moving.
        popup->SetFreePlacement(flags & LAYOUT_FREE);
        if (flags & LAYOUT_HOME) {
            popup->SetHomePos({x, y});
            if (!(flags & LAYOUT_STAY)) popup->MoveTo(x, y);
        }
        if (flags & LAYOUT_SIZE) popup->Resize(width, height);
    }
    m_e.Resume();
    return true;
}

bool CPopupCommands::CmdCreate() {
    const uint8_t window = m_e.FetchByte();
    const uint8_t skinned = m_e.FetchByte();
    const std::string name = m_e.FetchName();
    CSelectWnd* popup = Popup(window);
    // The image set has told the player what could not be read; the game cannot go on without it.
    if (window < FIRST_POPUP_WINDOW || (popup && !popup->Create(skinned != 0, name))) m_e.m_dwError = 1;
    m_e.Resume();
    return true;
}

bool CPopupCommands::CmdButtons() {
    const uint8_t window = m_e.FetchByte();
    const uint8_t cell = m_e.FetchByte();
    const std::string name = m_e.FetchName();
    CSelectWnd* popup = Popup(window);
    if (window < FIRST_POPUP_WINDOW || (popup && !popup->SetButtonSheet(name, cell))) m_e.m_dwError = 1;
    m_e.Resume();
    return true;
}

bool CPopupCommands::CmdAddItem() {
    const uint8_t window = m_e.FetchByte();
    const uint8_t item = m_e.FetchByte();
    const int32_t row = m_e.FetchValue();
    const int32_t x = m_e.FetchValue();
    const int32_t y = m_e.FetchValue();
    // The row is cut to its low byte, so 256 arrives as 0.
    if (CSelectWnd* popup = Popup(window)) popup->AddItem(item, uint8_t(row), x, y);
    m_e.Resume();
    return true;
}
