#include "core/input_state.h"

#include "core/virtual_keys.h"
#include "platform/host.h"

CInputState* theInput = nullptr;

bool IsKeyDownNow(int key) {
    const platform::Host* host = platform::GetHost();
    return host && host->IsKeyDown(key);
}

bool IsPrimaryButtonDownNow() {
    const platform::Host* host = platform::GetHost();
    return host && host->IsPrimaryButtonDown();
}

bool IsSecondaryButtonDownNow() {
    const platform::Host* host = platform::GetHost();
    return host && host->IsSecondaryButtonDown();
}

bool GetCursorClientPos(int& x, int& y) {
    const platform::Host* host = platform::GetHost();
    if (!host) {
        x = y = -1;
        return false;
    }
    return host->GetCursorPos(x, y);
}

CInputState::~CInputState() = default;

void CInputState::Press(int key) {
    LatchPress(key);
    SetReleased(key, false);
}

void CInputState::LatchPress(int key) {
    SetPressed(key, true);
    // The effect that took this press has used it; its tap is not one for the pass.
    Assign(m_fresh, key, !Test(m_taken, key));
    Assign(m_taken, key, false);
    Assign(m_heldRelease, key, false);
}

void CInputState::Release(int key) {
    // A tap whose press and release came together: the pass sees the press first.
    if (Test(m_fresh, key)) {
        Assign(m_heldRelease, key, true);
        return;
    }
    SetReleased(key, true);
    SetPressed(key, false);
}

void CInputState::ClearAll() {
    for (int i = 0; i < 8; ++i) m_pressed[i] = m_released[i] = m_fresh[i] = m_heldRelease[i] = m_taken[i] = 0;
}

void CInputState::Update() {
    for (int k = 0; k < 256; ++k) {
        if (Test(m_heldRelease, k) && !Test(m_fresh, k)) {
            Assign(m_heldRelease, k, false);
            Release(k);
        }
    }
    if (IsPressed(VK_LBUTTON) && !IsPrimaryButtonDownNow() && IsReleaseDue(VK_LBUTTON)) Release(VK_LBUTTON);
    if (IsPressed(VK_RBUTTON) && !IsSecondaryButtonDownNow() && IsReleaseDue(VK_RBUTTON)) Release(VK_RBUTTON);
    // This pass sees the presses that came since the last one; their releases wait for the next.
    for (int i = 0; i < 8; ++i) m_fresh[i] = m_taken[i] = 0;
}

bool CInputState::IsAdvanceRequested() {
    if (IsPressed(VK_LBUTTON)) {
        if (!IsPrimaryButtonDownNow() && IsReleaseDue(VK_LBUTTON)) SetPressed(VK_LBUTTON, false);
        return false;
    }
    if (IsPressed(VK_RETURN)) {
        if (!IsKeyDownNow(VK_RETURN) && IsReleaseDue(VK_RETURN)) SetPressed(VK_RETURN, false);
        return false;
    }
    if (IsKeyDownNow(VK_CONTROL) || IsKeyDownNow(VK_SHIFT)) return true;
    if (IsPrimaryButtonDownNow()) {
        SetPressed(VK_LBUTTON, true);
        Assign(m_taken, VK_LBUTTON, true);
        return true;
    }
    if (IsKeyDownNow(VK_RETURN)) {
        SetPressed(VK_RETURN, true);
        Assign(m_taken, VK_RETURN, true);
        return true;
    }
    return false;
}
