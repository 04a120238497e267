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
    SetPressed(key, true);
    SetReleased(key, false);
}

void CInputState::Release(int key) {
    SetReleased(key, true);
    SetPressed(key, false);
}

void CInputState::ClearAll() {
    for (int i = 0; i < 8; ++i) m_pressed[i] = m_released[i] = 0;
}

void CInputState::Update() {
    if (IsPressed(VK_LBUTTON) && !IsPrimaryButtonDownNow()) Release(VK_LBUTTON);
    if (IsPressed(VK_RBUTTON) && !IsSecondaryButtonDownNow()) Release(VK_RBUTTON);
}

bool CInputState::IsAdvanceRequested() {
    if (IsPressed(VK_LBUTTON)) {
        if (!IsPrimaryButtonDownNow()) SetPressed(VK_LBUTTON, false);
        return false;
    }
    if (IsPressed(VK_RETURN)) {
        if (!IsKeyDownNow(VK_RETURN)) SetPressed(VK_RETURN, false);
        return false;
    }
    if (IsKeyDownNow(VK_CONTROL) || IsKeyDownNow(VK_SHIFT)) return true;
    if (IsPrimaryButtonDownNow()) {
        SetPressed(VK_LBUTTON, true);
        return true;
    }
    if (IsKeyDownNow(VK_RETURN)) {
        SetPressed(VK_RETURN, true);
        return true;
    }
    return false;
}
