#pragma once
#include <cstdint>

// Pressed and released latches over the 256 virtual-key codes (mouse buttons
// included). They remember a press from the window message until a consumer
// reads and clears it. A press is seen by at least one pass: when its release
// arrives before the pass that follows the press (a tap), the release waits
// for the next pass. A press that an effect has already taken (it asked while
// the window's events were held back) is not kept for the pass again.
class CInputState {
public:
    CInputState() = default;
    virtual ~CInputState();

    void Press(int key);
    void Release(int key);
    // A window's press without touching the released latch (the right button's).
    void LatchPress(int key);
    // Once per idle pass, before the pass reads the latches: the releases held
    // for the last pass are made, and a latched button that is physically up is
    // released, unless its press came after the last pass.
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
    // Whether a physical state of "up" is to be believed for a latched press:
    // not while the press is still waiting for its first pass.
    bool IsReleaseDue(int key) const { return !Test(m_fresh, key) && !Test(m_heldRelease, key); }
    // Pressed since the last Update; released before a pass saw the press;
    // taken by IsAdvanceRequested since the last Update.
    uint32_t m_fresh[8] = {};
    uint32_t m_heldRelease[8] = {};
    uint32_t m_taken[8] = {};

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
