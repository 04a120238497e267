// The faces drawn into a window's frame: "FW%03d", or with the face variant
// "FW%03d%c", over the blank face "FW000".
#include "core/game_app.h"
#include "graphics/image_file_loader.h"
#include "graphics/surface.h"
#include "resources/image_file_set.h"
#include "ui/message/msg_text.h"
#include "ui/ui_window.h"

#include <cstdio>

namespace {

std::string FaceName(int32_t face) {
    char name[16];
    if (theApp.m_nFaceVariant != 0)
        std::snprintf(name, sizeof name, "FW%03d%c", int(face), char(64 + theApp.m_nFaceVariant % 26));
    else
        std::snprintf(name, sizeof name, "FW%03d", int(face));
    return name;
}

}  // namespace

void CMsgText::ShowFace(int32_t face, bool redraw) {
    m_nLastFace = face;
    LoadFace(face, m_ptFace.x, m_ptFace.y, m_pFrame.get(), redraw);
}

bool CMsgText::LoadFace(int32_t face, int32_t x, int32_t y, CSurface* target, bool redraw) {
    CImageFileSet* set = m_window.ImageSet();
    if (!target || !set) return false;
    if (face < 0 || face > MSG_FACE_MAX) face = 0;
    const std::unique_ptr<CSurface> image = LoadImageFile(*set, FaceName(face), true, nullptr);
    if (!image) return false;
    const std::unique_ptr<CSurface> blank = LoadImageFile(*set, "FW000", true, nullptr);
    // Without the blank face the face is drawn over its own size.
    const Rect size = blank ? blank->Bounds() : image->Bounds();
    if (blank) {
        Point at{x, y};
        Rect from = size;
        target->CopyWithAlpha(at, *blank, from);
    }
    Point at{x, y};
    Rect from = size;
    target->CopyWithAlpha(at, *image, from);
    if (redraw) Invalidate(OffsetRect(size, x, y));
    return true;
}
