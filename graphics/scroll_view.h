#pragma once
// The state of a scroll view: a viewport of the scroll slot shown in a rectangle
// of the window, moved over a time or dragged by the player.
#include <cstdint>

#include "graphics/rect.h"

enum ScrollMode : uint8_t {
    SCROLL_TIMED = 0,        // moves by itself; a click is only noted
    SCROLL_HURRY = 1,        // a click runs the rest in a third of the time left
    SCROLL_STOP = 2,         // a click ends it where it is
    SCROLL_DRAG_MOVE = 3,    // dragged; a click starts the move to the end point
    SCROLL_DRAG_STOP = 4,    // dragged; a click ends it
    SCROLL_STILL = 5,        // stands; a click ends it
};

// The tick modes of the stage: what OnTick advances.
inline constexpr uint8_t TICK_NONE = 0;
inline constexpr uint8_t TICK_SCROLL = 2;
inline constexpr uint8_t TICK_QUAKE = 3;

struct ScrollState {
    uint8_t clicked = 0;
    uint8_t dragging = 0;
    uint8_t slot = 0;
    uint8_t mode = SCROLL_TIMED;
    Rect bounds{};
    Rect view{};
    Rect viewport{};
    Point start{}, end{};
    Point lastPointer{};
    Point distance{};
    int32_t viewWidth = 0, viewHeight = 0;
    int32_t duration = 1;
    uint32_t lastStep = 0;
    int32_t elapsed = 0;
    Point applied{};
};
