// Copies between layers, sprite cells, stretching and the composed button looks.
#include "graphics/surface.h"
#include "ui/layer/sys_menu.h"
#include "ui/ui_window.h"

#include <algorithm>

namespace {

// Mode 0: colour, and alpha when both carry it; mode 1 blends by the source's
// alpha when it has one and is otherwise mode 0 without alpha.
bool Blit(CSurface& dest, Point at, const CSurface& source, Rect from, int mode) {
    // An unknown mode draws nothing and answers false, which keeps CopyLayer from marking an area
    // dirty.
    switch (mode) {
        case BLIT_OPAQUE:
            if (dest.HasAlphaFlag() && source.HasAlphaFlag()) dest.CopyWithAlpha(at, source, from);
            else dest.Copy(at, source, from);
            return true;
        case BLIT_TRANSPARENT:
            if (source.HasAlphaFlag()) dest.DrawTransparent(at, source, from);
            else dest.Copy(at, source, from);
            return true;
        default: return false;
    }
}

Rect SizedRect(int x, int y, int width, int height) {
    // The far edges are summed in 64 bits, since x = 2000000000 with width 1000000000 would
    // overflow 32 bits before it could be clamped.
    return {x, y, ClampToInt32(int64_t(x) + width), ClampToInt32(int64_t(y) + height)};
}

}  // namespace

// Every record and cell drawing method here ends in this copy. The layers are looked up on each
// call, so a record may outlive the surface it was made for, and the copy answers false once its
// layer is empty.
bool CSysMenu::CopyLayer(int mode, int source, int sx, int sy, int width, int height, int dest, int dx, int dy) {
    const CSurface* from = GetLayer(source);
    CSurface* to = GetLayer(dest);
    if (!from || !to) return false;
    if (!Blit(*to, {dx, dy}, *from, SizedRect(sx, sy, width, height), mode)) return false;
    // Only a screen layer needs repainting; copies into work layers leave the dirty rectangle
    // alone. The area marked is the whole requested one, whatever the copy clipped.
    if (IsScreenLayer(dest)) {
        const Rect r = SizedRect(dx, dy, width, height);
        AddDirtyRect(r.left, r.top, r.right, r.bottom);
    }
    return true;
}

bool CSysMenu::DrawBlitRec(int dest, const LayerBlitRec* rec) {
    return rec && CopyLayer(rec->mode, rec->layer, rec->sx, rec->sy, rec->width, rec->height, dest, rec->dx, rec->dy);
}

// Puts the copy at x, y and ignores the record's own dx, dy, so one record can be drawn in several
// places.
bool CSysMenu::DrawBlitRecAt(const LayerBlitRec* rec, int dest, int x, int y) {
    return rec && CopyLayer(rec->mode, rec->layer, rec->sx, rec->sy, rec->width, rec->height, dest, x, y);
}

bool CSysMenu::DrawBlitRecPt(int mode, int source, const Point* sourcePoint, const LayerSize* size, int dest, int x,
                             int y) {
    return sourcePoint && size &&
           CopyLayer(mode, source, sourcePoint->x, sourcePoint->y, size->width, size->height, dest, x, y);
}

// Leaves the record untouched when the layer is below 1 or has no surface; callers that need a
// known result must initialise it first.
void CSysMenu::GetCellRec(LayerBlitRec* rec, int layer, int cell) const {
    const CSurface* image = layer >= 1 ? GetLayer(layer) : nullptr;
    if (!rec || !image) return;
    // A cell the image does not have gives an empty copy at the origin.
    SurfaceCell c{};
    if (cell >= 0 && uint32_t(cell) < image->CellCount()) c = image->Cell(uint32_t(cell));
    SetBlitRec(rec, BLIT_OPAQUE, layer, c.srcX, c.srcY, c.width, c.height, c.destX, c.destY);
}

void CSysMenu::GetCellRecMode(LayerBlitRec* rec, int mode, int layer, int cell) const {
    // Repeats GetCellRec's test so that the mode, too, stays as it was when no record is filled
    // in.
    if (!rec || !(layer >= 1 && GetLayer(layer))) return;
    GetCellRec(rec, layer, cell);
    rec->mode = mode;
}

void CSysMenu::SetBlitRec(LayerBlitRec* rec, int mode, int source, int sx, int sy, int width, int height, int dx,
                          int dy) {
    // The record's field order differs from the parameters': the destination comes before the
    // origin and the source layer is last.
    if (rec) *rec = LayerBlitRec{mode, dx, dy, sx, sy, width, height, source};
}

void CSysMenu::SetBlitRec(LayerBlitRec* rec, int mode, int source, int sx, int sy, const LayerSize& size,
                          const Point& dest) {
    SetBlitRec(rec, mode, source, sx, sy, size.width, size.height, dest.x, dest.y);
}

bool CSysMenu::DrawCell(int dest, int mode, int source, int cell) {
    if (!GetLayer(dest) || !GetLayer(source) || source < 1) return false;
    LayerBlitRec rec;
    GetCellRec(&rec, source, cell);
    // Set after GetCellRec, which writes the opaque mode into the record.
    rec.mode = mode;
    return DrawBlitRec(dest, &rec);
}

// Takes a surface directly, so the picture need not sit in a layer slot.
bool CSysMenu::DrawLayerAt(const Point* point, const CSurface* surface, const Rect* rect, int mode, bool flush) {
    CSurface* background = m_window.MenuBackground();
    if (!point || !surface || !rect || !background) return false;
    // Transparent drawing goes straight to DrawTransparent, without Blit's fallback to a plain
    // copy for a source that has no alpha.
    if (mode == BLIT_OPAQUE) Blit(*background, *point, *surface, *rect, BLIT_OPAQUE);
    else if (mode == BLIT_TRANSPARENT) background->DrawTransparent(*point, *surface, *rect);
    const Rect r = SizedRect(point->x, point->y, rect->Width(), rect->Height());
    AddDirtyRect(r.left, r.top, r.right, r.bottom);
    // Repaints everything gathered so far, not just this rectangle.
    if (flush) Flush();
    return true;
}

// Unlike CopyLayer this marks nothing dirty; after stretching into a screen layer the caller has
// to add the area itself.
bool CSysMenu::StretchLayer(int source, int sx, int sy, int sw, int sh, int dest, int dx, int dy, int dw, int dh) {
    const CSurface* from = GetLayer(source);
    CSurface* to = GetLayer(dest);
    if (!from || !to) return false;
    // Straight into the destination: stretching within one picture would
    // overwrite source pixels before they are read when it enlarges.
    to->StretchFrom(*from, SizedRect(sx, sy, sw, sh), SizedRect(dx, dy, dw, dh));
    return true;
}

bool CSysMenu::SetButtonImages(ButtonImageRec* rec, int background, int image, int cell0, int cell1, int cell2,
                               int cell3) {
    return SetButtonImagesEx(rec, background, image, cell0, background, image, cell1, background, image, cell2,
                             background, image, cell3);
}

// A look whose cell is -1 keeps the source it had: cells 0, 1, 2, -1 on a fresh record set three
// looks and leave the fourth unset, so ComposeButtonImages skips it.
bool CSysMenu::SetButtonImagesEx(ButtonImageRec* rec, int background0, int image0, int cell0, int background1,
                                 int image1, int cell1, int background2, int image2, int cell2, int background3,
                                 int image3, int cell3) {
    if (!rec) return false;
    const ButtonImageSource looks[BUTTON_LOOKS] = {
        {background0, image0, cell0, 1}, {background1, image1, cell1, 1},
        {background2, image2, cell2, 1}, {background3, image3, cell3, 1}};
    for (int i = 0; i < BUTTON_LOOKS; ++i)
        if (looks[i].cell != -1) rec->source[i] = looks[i];
    return true;
}

// Lays the looks side by side in one new row of the work layer. With the atlas 80 high, four looks
// of 120x40 go to x 0, 120, 240 and 360 at y 80, and the atlas becomes at least 480 wide and 120
// high. The results refer to the work layer, so it must keep its picture as long as they are
// drawn.
bool CSysMenu::ComposeButtonImages(int work, ButtonImageRec* rec) {
    if (!rec) return false;
    int x = 0, h = 0;
    const int y = m_nAtlasHeight;
    for (int i = 0; i < BUTTON_LOOKS; ++i) {
        const ButtonImageSource& look = rec->source[i];
        if (!look.set) continue;
        LayerBlitRec cell;
        // The image's cell sets the size for both copies; with image -1 the record keeps its zero
        // size and the look comes out empty.
        GetCellRec(&cell, look.image, look.cell);
        // The background is taken from where the button will stand, so the composed look matches
        // its surroundings when it is drawn there.
        if (look.background != -1 &&
            !CopyLayer(BLIT_OPAQUE, look.background, cell.dx, cell.dy, cell.width, cell.height, work, x, y))
            return false;
        if (look.image != -1 &&
            !CopyLayer(BLIT_TRANSPARENT, look.image, cell.sx, cell.sy, cell.width, cell.height, work, x, y))
            return false;
        // Opaque is enough from here on, as the background is already mixed in; dx, dy keep the
        // cell's own place on the screen.
        SetBlitRec(&rec->result[i], BLIT_OPAQUE, work, x, y, cell.width, cell.height, cell.dx, cell.dy);
        x += cell.width;
        h = std::max(h, cell.height);
    }
    m_nAtlasWidth = std::max(m_nAtlasWidth, x);
    // Moves down by the tallest look, and only on success: after a failure the next button reuses
    // the same row.
    m_nAtlasHeight += h;
    return true;
}
