/*
 * Implements the CCursorWindow interface on top of CMainWnd, so that callers need only the
 * interface. The object holds nothing but a reference to the window, and what a command changes
 * lives in the window's parts or in the host.
 */
#pragma once
// The cursor, click-area and choice commands' view of the main window: its
// cursor set, the cursor's clip rectangle and position, and its click areas.
#include "scenario/cursor_window.h"

class CMainWnd;

class CMainCursorWindow : public CCursorWindow {
public:
    explicit CMainCursorWindow(CMainWnd& wnd) : m_wnd(wnd) {}

    void LoadCustomCursor(int id, const std::string& name) override;
    // -15 when no cursor is shown or there is no cursor manager.
    int ShownCursorId() const override;
    void ClipCursor(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void SetCursorPos(int32_t x, int32_t y) override;
    void DefineClickArea(int index, int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t kind,
                         uint16_t number, uint8_t red, uint8_t green, uint8_t blue) override;
    void BeginClickAreaWait(int resultVar, int inputVar, int count, bool cancel, bool onRelease) override;
    // Does nothing while a menu is open; otherwise it uses up the window's cancel key flag.
    void PollClickAreas(int resultVar, int inputVar, int count, bool cancel, bool onRelease) override;
    void DefineChoiceNav(int index, const int8_t links[8]) override;
    void SetDefaultChoice(int index) override;
    bool LoadChoiceMap(const std::string& name, int32_t x, int32_t y) override;
    void FreeChoiceMap() override;
    void SetChoiceMapFromSlot(int32_t slot, int32_t x, int32_t y, int32_t width, int32_t height, int32_t startX,
                              int32_t startY, int32_t value, bool keepZero) override;

private:
    // Not owned: the window must outlive this object.
    CMainWnd& m_wnd;
};
