#pragma once
// The scenario's click areas over the stage: up to 64 rectangles, each with a
// condition and a highlight colour, optionally extended by the choice map; the
// wait for a click on one, the poll of the area under the cursor, and the
// arrow keys' choice between them.
#include <array>
#include <cstdint>

#include "app/choice_map.h"
#include "graphics/rect.h"

class CScenarioEngine;
class CScreen;

struct ClickAreaRec {
    Rect rect;  // client coordinates; right and bottom exclusive
    uint8_t condKind = 0;  // 0 a scenario flag, otherwise a variable
    uint16_t condIndex = 0;
    uint8_t colour[3] = {};  // blue, green, red
    uint8_t highlighted = 0;
};

// Links to the neighbouring areas; -1 (or any number outside 0..63) is none.
struct ChoiceNavRec {
    enum { UP, DOWN, LEFT, RIGHT, UP_2, DOWN_2, LEFT_2, RIGHT_2, LINKS };
    int8_t links[LINKS] = {};
    uint8_t defined = 0;
};

class CClickAreas {
public:
    static constexpr int AREA_COUNT = 64;
    enum Mode : uint8_t { MODE_NONE = 0, MODE_WAIT = 1, MODE_WAIT_CANCEL = 2 };
    enum Direction { NAV_UP, NAV_DOWN, NAV_LEFT, NAV_RIGHT };

    // The engine whose flags and variables the areas test and fill, and the
    // stage their highlights are drawn on; either may be null.
    void Bind(CScenarioEngine* engine, CScreen* stage) {
        m_pEngine = engine;
        m_pStage = stage;
    }

    ClickAreaRec& Area(int index) { return m_areas[size_t(index & (AREA_COUNT - 1))]; }
    ChoiceNavRec& Nav(int index) { return m_nav[size_t(index & (AREA_COUNT - 1))]; }
    CChoiceMap& Map() { return m_map; }

    // The area is among the count and its flag or variable is not zero.
    bool IsEnabled(int area) const;
    // The first enabled area whose rectangle holds the point or whose number the
    // choice map gives there; -1 for none.
    int HitTest(Point pt) const;
    // XOR-fills the area on the shown slot, so a second call takes it away.
    void DrawHighlight(int area);

    // Waits: begun by the scenario, ended by a click, Enter or a right click.
    void BeginWait(int resultVar, int inputVar, int count, bool cancel, Point cursor, bool cursorInside);
    // Answers the area (-1 none) with the input code: 1 a click or Enter, -1 a right click.
    void EndWait(int area, int code);
    bool IsWaiting() const { return m_nMode != MODE_NONE; }
    Mode GetMode() const { return m_nMode; }
    // During a wait: the highlight follows the area under the cursor.
    void TrackCursor(Point pt);
    // Stores the area under the cursor (or the keys' choice) and the input of
    // the moment at once; -2 for a cursor outside with no keys' choice.
    void Poll(int resultVar, int inputVar, int count, bool cancel, bool onRelease, Point cursor, bool cursorInside,
              bool cancelKey);
    // Ends a wait without an answer (a return to the title).
    void CancelWait() { m_nMode = MODE_NONE; }

    // The keys' choice.
    void SetDefaultChoice(int index);
    int GetDefaultChoice() const { return m_nDefaultChoice; }
    int GetCurrentChoice() const { return m_nCurrentChoice; }
    // The choice the arrow keys made while they drive it, else -1.
    int KeyChoice() const { return m_bKeyNavigating && m_nCurrentChoice >= 0 ? m_nCurrentChoice : -1; }
    // The mouse takes the choice back: the area under it.
    void FollowMouse(Point pt);
    // An arrow key: moves the current choice by the links or, without them, to
    // the nearest area in the key's direction. The keys draw nothing.
    void Navigate(Direction dir, Point cursor);

    int Count() const { return m_nCount; }

private:
    int NavigateByLinks(int current, Direction dir) const;
    int FindNearestChoice(int current, Direction dir) const;
    void SetVariable(int index, int32_t value);

    std::array<ClickAreaRec, AREA_COUNT> m_areas{};
    std::array<ChoiceNavRec, AREA_COUNT> m_nav{};
    CChoiceMap m_map;
    CScenarioEngine* m_pEngine = nullptr;
    CScreen* m_pStage = nullptr;
    Mode m_nMode = MODE_NONE;
    uint8_t m_nCount = 0;
    int32_t m_nResultVar = 0;
    int32_t m_nInputVar = 0;
    int8_t m_nDefaultChoice = 0;
    int8_t m_nCurrentChoice = -1;
    uint8_t m_bKeyNavigating = 0;
};
