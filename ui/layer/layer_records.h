#pragma once
// What the interface layers draw with: the 32 image layers that name surfaces,
// copy records between them, pre-composed button looks and timed moves of
// layer pictures.
#include <cstdint>
#include <memory>

#include "graphics/rect.h"

class CSurface;

constexpr int LAYER_COUNT = 32;
constexpr int MOVER_COUNT = 32;
constexpr int MOVER_NONE = 255;
constexpr int BUTTON_LOOKS = 4;

// What a layer slot holds.
enum : int32_t {
    LAYER_OWNED = -1,       // created or loaded for the slot
    LAYER_BACKGROUND = 0,   // the menu manager's background picture
    LAYER_THUMBNAILS = 1,   // the menu manager's thumbnail strip
    LAYER_SNAPSHOT = 2,     // a snapshot of the stage, owned by the slot
    LAYER_WINDOW_FRAME = 3, // message window 0's frame surface
    LAYER_STAGE_SLOT0 = 4,  // 4 to 11: stage slots 0 to 7
    LAYER_STAGE_SLOT7 = 11,
    LAYER_EXTERNAL = 13,    // a surface handed over by the caller
};

enum : int32_t {
    BLIT_OPAQUE = 0,
    BLIT_TRANSPARENT = 1,
};

struct LayerSize {
    int32_t width = 0, height = 0;
};

// One copy of a rectangle of the source layer to a point of a destination
// layer chosen when it is drawn.
struct LayerBlitRec {
    int32_t mode = 0;
    int32_t dx = 0, dy = 0;
    int32_t sx = 0, sy = 0;
    int32_t width = 0, height = 0;
    int32_t layer = 0;
};
static_assert(sizeof(LayerBlitRec) == 32);

// Where one look of a button is composed from.
struct ButtonImageSource {
    int32_t background = -1;  // layer, -1 none
    int32_t image = -1;       // layer, -1 none
    int32_t cell = 0;
    uint8_t set = 0;
};

// The four looks of a button (normal, highlighted, pressed, a fourth): the
// copy records ComposeButtonImages fills, then their sources.
struct ButtonImageRec {
    LayerBlitRec result[BUTTON_LOOKS];
    ButtonImageSource source[BUTTON_LOOKS];
};

// A layer slot: the surface it names and, for the kinds it owns, the surface itself.
struct LayerSlot {
    CSurface* surface = nullptr;
    int32_t kind = LAYER_OWNED;
    std::unique_ptr<CSurface> owned;
};

// A timed move of a rectangle of a layer's picture over the background picture.
struct LayerMover {
    int32_t layer = 0;
    Rect source;
    LayerSize size;
    int32_t dx = 0, dy = 0;  // end minus start
    Point start, end, current;
    uint32_t duration = 0;   // ms
    uint32_t startTime = 0;  // game clock
    // The background under the whole sweep, taken at the start, and where it lies.
    std::unique_ptr<CSurface> saved;
    Point savedAt;
    uint8_t active = 0;
};
