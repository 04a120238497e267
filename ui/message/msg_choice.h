#pragma once
// The choice-item and text-label records a message window's choice mode keeps,
// 32 of each.
#include <cstdint>
#include <string>

#include "graphics/rect.h"

constexpr int SELECT_ITEM_COUNT = 32;
constexpr int TEXT_LABEL_COUNT = 32;

struct SelectItem {
    uint8_t bActive = 0;
    uint8_t bHighlighted = 0;
    std::string text;
    Rect rect;
    // The choice popup's own: the item's row in its button sheet and its place.
    uint8_t nRow = 0;
    int32_t x = 0, y = 0;
};

struct TextLabel {
    std::string text;
    Rect rect;
    ColorRef colour = 0;
    ColorRef shadow = 0;
};

// The item an arrow key moves to from `current` (-1: none highlighted); key is a virtual-key code.
int NextSelectItem(const SelectItem* items, int count, int current, int key);
