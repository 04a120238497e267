// The stage's forwarders to the message windows that do more than pass a call on.
#include <algorithm>
#include <cstring>

#include "graphics/screen.h"

// The new set is created while the old one is still attached, and the move then destroys the old
// one. A set whose Create fails is dropped first, so the stage ends up without message windows,
// just as when null is passed. The other methods here then do nothing or return their empty value.
void CScreen::AttachMsgWindows(std::unique_ptr<CMsgWindowSetBase> set) {
    if (set && !set->Create()) set.reset();
    m_pMsgWindows = std::move(set);
}

void CScreen::SetStringSlot(int w, int slot, const uint8_t* text, size_t length) {
    if (!m_pMsgWindows) return;
    // At most 255 bytes are copied, so the zeroed buffer keeps its terminator even for a longer
    // text: a length of 300 copies 255. A null text passes on an empty string.
    char buffer[256] = {};
    if (text) std::memcpy(buffer, text, std::min<size_t>(length, sizeof buffer - 1));
    m_pMsgWindows->SetStringSlot(w, slot, buffer);
}

void CScreen::SlideHideAllWindows(bool hide) {
    if (!m_pMsgWindows) return;
    for (int w = 0; w < MSG_WINDOW_COUNT; ++w) m_pMsgWindows->SlideHide(w, hide);
}

void CScreen::CloseAllMessageWindows() {
    if (!m_pMsgWindows) return;
    for (int w = 0; w < MSG_WINDOW_COUNT; ++w) m_pMsgWindows->CloseMessage(w);
}

void CScreen::CloseAllSelectWindows() {
    if (!m_pMsgWindows) return;
    for (int w = 0; w < MSG_WINDOW_COUNT; ++w) m_pMsgWindows->CloseSelect(w);
}

// One visible window decides the answer for the whole set. A hidden one counts only if no window
// is visible, and MSG_SHOW_NONE remains when neither is found: none, hidden, none gives
// MSG_SHOW_HIDDEN, while hidden followed by visible gives MSG_SHOW_VISIBLE.
int CScreen::GetWindowsShowState() {
    if (!m_pMsgWindows) return MSG_SHOW_NONE;
    int result = MSG_SHOW_NONE;
    for (int w = 0; w < MSG_WINDOW_COUNT; ++w) {
        const int state = m_pMsgWindows->GetShowState(w);
        if (state == MSG_SHOW_VISIBLE) return MSG_SHOW_VISIBLE;
        if (state == MSG_SHOW_HIDDEN) result = MSG_SHOW_HIDDEN;
    }
    return result;
}

void CScreen::TickWindows() {
    if (m_pMsgWindows) m_pMsgWindows->Tick();
}

bool CScreen::IsAnyWindowWaitingClick() { return m_pMsgWindows && m_pMsgWindows->IsAnyWaitingClick(); }

bool CScreen::IsAnyWindowSliding() { return m_pMsgWindows && m_pMsgWindows->IsAnySliding(); }

void CScreen::AbortAllMessages() {
    if (m_pMsgWindows) m_pMsgWindows->AbortAll();
}

uint32_t CScreen::GetShownCharCount() { return m_pMsgWindows ? m_pMsgWindows->GetShownCharCount() : 0; }

void CScreen::SetShownCharCount(uint32_t count) {
    if (m_pMsgWindows) m_pMsgWindows->SetShownCharCount(count);
}

void CScreen::OnWindowsLButtonDown(unsigned flags, Point point) {
    if (m_pMsgWindows) m_pMsgWindows->OnLButtonDown(flags, point);
}

void CScreen::OnWindowsLButtonUp(unsigned flags, Point point) {
    if (m_pMsgWindows) m_pMsgWindows->OnLButtonUp(flags, point);
}

void CScreen::OnWindowsMouseMove(unsigned flags, Point point) {
    if (m_pMsgWindows) m_pMsgWindows->OnMouseMove(flags, point);
}

void CScreen::OnWindowKeyDown(int key) {
    if (m_pMsgWindows) m_pMsgWindows->OnKeyDown(key);
}

void CScreen::OnWindowKeyUp(int key) {
    if (m_pMsgWindows) m_pMsgWindows->OnKeyUp(key);
}

void CScreen::ResetWindowsHover(Point point) {
    if (m_pMsgWindows) m_pMsgWindows->ResetHoverAll(point);
}
