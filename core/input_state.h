#pragma once
#include <cstdint>

// Pressed and released latches over the 256 virtual-key codes (mouse buttons
// included). They remember a press from the window message until a consumer
// reads and clears it.
class CInputState {
public:
    CInputState() = default;
    virtual ~CInputState();

    void Press(int key);
    void Release(int key);
    // Once per idle pass: a latched button that is physically up is released.
    void Update();
    // Whether the player asks to go on or to cut an effect short: a held Ctrl or
    // Shift asks on every call, a click or Enter once per press.
    bool IsAdvanceRequested();

    bool IsPressed(int key) const { return Test(m_pressed, key); }
    bool IsReleased(int key) const { return Test(m_released, key); }
    void SetPressed(int key, bool on) { Assign(m_pressed, key, on); }
    void SetReleased(int key, bool on) { Assign(m_released, key, on); }
    void ClearAll();

    uint32_t m_pressed[8] = {};
    uint32_t m_released[8] = {};

private:
    static bool Test(const uint32_t* set, int key) {
        const unsigned k = unsigned(key) & 255u;
        return (set[k / 32] >> (k % 32)) & 1u;
    }
    static void Assign(uint32_t* set, int key, bool on) {
        const unsigned k = unsigned(key) & 255u;
        if (on) set[k / 32] |= 1u << (k % 32);
        else set[k / 32] &= ~(1u << (k % 32));
    }
};

extern CInputState* theInput;

// The physical state at this moment, as the window host last reported it
// (all up when there is no host).
bool IsKeyDownNow(int key);
bool IsPrimaryButtonDownNow();
bool IsSecondaryButtonDownNow();
// The cursor in client coordinates; false when it lies outside the client area.
bool GetCursorClientPos(int& x, int& y);
