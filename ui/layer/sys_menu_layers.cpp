// The 32 image layers: surfaces a layer owns (created, loaded, snapshots) and
// surfaces it only names (the menu pictures, the stage's slots, a caller's).
#include "core/system_messages.h"
#include "graphics/image_file_loader.h"
#include "graphics/screen.h"
#include "graphics/surface.h"
#include "ui/layer/sys_menu.h"
#include "ui/ui_window.h"

#include <cstring>

// Callers check the range first, as the index is used here unchecked. Only the picture goes: the
// kind stays as it was, so each caller sets it afterwards. The pointer is cleared together with
// the owner, otherwise it would point at a freed surface.
void CSysMenu::EmptyLayer(int layer) {
    LayerSlot& slot = m_Layers[layer];
    slot.owned.reset();
    slot.surface = nullptr;
}

CSurface* CSysMenu::GetLayer(int layer) const { return InRange(layer) ? m_Layers[layer].surface : nullptr; }

int32_t CSysMenu::LayerKind(int layer) const { return InRange(layer) ? m_Layers[layer].kind : LAYER_OWNED; }

bool CSysMenu::IsScreenLayer(int layer) const {
    return InRange(layer) && m_Layers[layer].surface &&
           (m_Layers[layer].kind == LAYER_BACKGROUND || m_Layers[layer].kind == LAYER_WINDOW_FRAME);
}

// The layer is emptied before the size is looked at, so a width of 0 answers false and still drops
// the picture that was there. A surface that cannot get its pixels or its alpha plane is freed on
// return, and the layer stays empty.
bool CSysMenu::CreateLayer(int layer, int width, int height) {
    if (!InRange(layer)) return false;
    EmptyLayer(layer);
    m_Layers[layer].kind = LAYER_OWNED;
    if (width < 1 || height < 1) return false;
    auto surface = std::make_unique<CSurface>();
    if (!surface->Create32Bit(width, height, true) || !surface->CreateAlphaPlane(width, height, true)) return false;
    surface->Clear(0, 0, 0);
    // The plain pointer has to be taken before the move, which leaves the local pointer null.
    m_Layers[layer].surface = surface.get();
    m_Layers[layer].owned = std::move(surface);
    return true;
}

bool CSysMenu::LoadLayerImage(int layer, const char* name) {
    if (!InRange(layer)) return false;
    EmptyLayer(layer);
    m_Layers[layer].kind = LAYER_OWNED;
    CImageFileSet* set = m_window.ImageSet();
    // A missing file set or a null name ends in the same notice as a file that fails to load; the
    // layer's earlier picture is gone by then.
    std::unique_ptr<CSurface> image = set && name ? LoadImageFile(*set, name, true, {}) : nullptr;
    if (!image) {
        m_window.ShowNotice(LoadFailedMessage(name ? name : ""));
        return false;
    }
    m_Layers[layer].surface = image.get();
    m_Layers[layer].owned = std::move(image);
    return true;
}

bool CSysMenu::BindStageSurface(int layer, int kind) {
    if (!InRange(layer)) return false;
    EmptyLayer(layer);
    LayerSlot& slot = m_Layers[layer];
    // The kind is kept even when no surface is found, so LayerKind can name a source while
    // GetLayer gives null. IsScreenLayer tests the surface for that reason.
    slot.kind = kind;
    CScreen* stage = m_window.Stage();
    switch (kind) {
        case LAYER_BACKGROUND: slot.surface = m_window.MenuBackground(); break;
        case LAYER_THUMBNAILS: slot.surface = m_window.ThumbnailStrip(); break;
        case LAYER_SNAPSHOT:
            // Of the sources here, only the snapshot belongs to the layer. Without a stage the
            // owner stays empty and the bind fails.
            if (stage) slot.owned = stage->Snapshot();
            slot.surface = slot.owned.get();
            break;
        case LAYER_WINDOW_FRAME: slot.surface = m_window.WindowFrameSurface(); break;
        default:
            // The kind carries the slot number: LAYER_STAGE_SLOT0 + 3 names slot 3 of the stage.
            if (kind >= LAYER_STAGE_SLOT0 && kind <= LAYER_STAGE_SLOT7 && stage)
                slot.surface = stage->GetSlot(kind - LAYER_STAGE_SLOT0);
            break;
    }
    return slot.surface != nullptr;
}

// A null surface is refused before the layer is emptied, so the old picture survives. The layer
// does not own the new one: the caller keeps it alive for as long as the layer names it.
bool CSysMenu::SetLayer(int layer, CSurface* surface) {
    if (!InRange(layer) || !surface) return false;
    EmptyLayer(layer);
    m_Layers[layer].kind = LAYER_EXTERNAL;
    m_Layers[layer].surface = surface;
    return true;
}

// Writes into the surface itself, whoever owns it, so filling a bound or external layer changes
// the picture for its other users too.
bool CSysMenu::FillLayer(int layer, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha) {
    CSurface* surface = GetLayer(layer);
    if (!surface) return false;
    surface->Clear(r, g, b);
    if (surface->HasAlphaFlag() && surface->AlphaPlane())
        std::memset(surface->AlphaPlane(), alpha, size_t(surface->Width()) * size_t(surface->Height()));
    return true;
}
