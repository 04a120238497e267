#pragma once
// What the cursor, click-area and choice commands need from the main window:
// its cursor set, the cursor's clip rectangle and position, the click areas
// with their waits and the keys' choice, and the choice map.
#include <cstdint>
#include <string>

class CCursorWindow {
public:
    virtual ~CCursorWindow() = default;

    virtual void LoadCustomCursor(int id, const std::string& name) = 0;
    // The id of the cursor shown: custom cursors 0..31, system cursors -14..-1.
    virtual int ShownCursorId() const = 0;
    // A rectangle in client coordinates that the cursor is kept in; all four 0 let it go.
    virtual void ClipCursor(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    virtual void SetCursorPos(int32_t x, int32_t y) = 0;

    // Click area index (0..63): its rectangle, its condition (kind 0 a flag, otherwise a
    // variable, and its number) and its highlight colour.
    virtual void DefineClickArea(int index, int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t kind,
                                 uint16_t number, uint8_t red, uint8_t green, uint8_t blue) = 0;
    // The wait ends through the window, which resumes the engine.
    virtual void BeginClickAreaWait(int resultVar, int inputVar, int count, bool cancel, bool onRelease) = 0;
    virtual void PollClickAreas(int resultVar, int inputVar, int count, bool cancel, bool onRelease) = 0;
    // Links up, down, left, right, then the four alternatives; -1 none.
    virtual void DefineChoiceNav(int index, const int8_t links[8]) = 0;
    virtual void SetDefaultChoice(int index) = 0;

    virtual bool LoadChoiceMap(const std::string& name, int32_t x, int32_t y) = 0;
    virtual void FreeChoiceMap() = 0;
    virtual void SetChoiceMapFromSlot(int32_t slot, int32_t x, int32_t y, int32_t width, int32_t height,
                                      int32_t startX, int32_t startY, int32_t value, bool keepZero) = 0;
};
