/*
 * Prepares and shows the list of the save-slot screens. Open reads which slots are used and loads
 * the layers; OnOpening then draws the page's ten panels and the button looks into the work layer,
 * composes the whole page in LAYER_NEXT and fades it in. PanelRec and m_Looks point into that work
 * layer, so later redraws are plain copies from it, and a page change has to rebuild the panels
 * first. m_nMode decides how MapHit reads a hit, and OnClosed brings back the picture kept in
 * LAYER_GAME.
 */
#include "ui/menus/slot_panel_menu.h"

#include <algorithm>
#include <cstdio>

#include "graphics/screen.h"
#include "graphics/surface.h"
#include "resources/save_slot.h"
#include "ui/layer/sys_menu_manager.h"
#include "ui/ui_window.h"

namespace {

constexpr int SCREEN_W = HIT_MAP_WIDTH, SCREEN_H = HIT_MAP_HEIGHT;
constexpr int THUMB_W = 112, THUMB_H = 84;
constexpr int CELL_NEWEST = 25, CELL_FRAME = 27, CELL_QUICK_PAGE = 28;
constexpr int COLUMN_X = 392, ROW_Y = 72, ROW_STEP = 104;
constexpr int DISPLAY_LINE_BYTES = 26;
constexpr int TEXT_SIZE = 16, TEXT_STEP = 22;
constexpr uint32_t TEXT_COLOUR = 0x401000, HIGHLIGHT_COLOUR = 0xB8848A;
constexpr int VARIANT_TITLE_LINE = 6;
constexpr int MENU_CURSOR = 3;
constexpr uint32_t OPEN_FADE_MS = 400;
const char* const LIST_MASK = "sl_mask.KKD";
const char* const PARTS_IMAGE = "sl_p.kkp";

// True for the first byte of a two-byte Shift-JIS character. The gap from 0xA1 to 0xDF holds
// single-byte half-width katakana, which must not swallow the byte after them.
bool IsLeadByte(char c) {
    const auto b = uint8_t(c);
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The first cell of a button's three looks in the parts sheet; 0 for none.
int FirstCell(int button) {
    // Page buttons take three cells each from cell 1 on: button 12 gives 1 + 3 * 2 = 7, so its
    // looks are cells 7, 8 and 9.
    if (button >= CSlotPanelMenu::BUTTON_PAGE1 && button < CSlotPanelMenu::BUTTON_BACK)
        return 1 + 3 * (button - CSlotPanelMenu::BUTTON_PAGE1);
    switch (button) {
    case CSlotPanelMenu::BUTTON_BACK: return 16;
    case CSlotPanelMenu::BUTTON_QUICK_PAGE: return CELL_QUICK_PAGE;
    case CSlotPanelMenu::BUTTON_YES: return 19;
    case CSlotPanelMenu::BUTTON_NO: return 22;
    default: return 0;
    }
}

// Two columns of five, filled downwards: position 7 is in the second column, third row, at x 392
// and y 72 + 2 * 104 = 280.
Point PanelPlace(int position) { return {COLUMN_X * (position / 5), ROW_Y + ROW_STEP * (position % 5)}; }

}  // namespace

std::vector<std::string> SplitSlotText(std::string_view text, size_t lines) {
    text = text.substr(0, text.find('\0'));
    std::vector<std::string> out;
    size_t at = 0;
    while (out.size() < lines) {
        // Past the end of the text the rest is empty, so the result has exactly the asked number
        // of lines, blank ones at the end.
        const std::string_view rest = at < text.size() ? text.substr(at) : std::string_view{};
        size_t end = 0;
        bool newline = false;
        while (end < rest.size() && end < DISPLAY_LINE_BYTES) {
            // A newline that comes first stays in the line as an ordinary byte; this also holds
            // for one right after a full 26-byte line, which starts the next line.
            if (end >= 1 && rest[end] == '\n') {
                newline = true;
                break;
            }
            const size_t n = IsLeadByte(rest[end]) ? 2 : 1;
            // At 25 bytes a two-byte character would reach 27, so it moves whole to the next line.
            if (end + n > DISPLAY_LINE_BYTES) break;
            end = std::min(end + n, rest.size());
        }
        out.emplace_back(rest.substr(0, end));
        at += end + (newline ? 1 : 0);
    }
    return out;
}

CSlotPanelMenu::CSlotPanelMenu(CUiWindow& window, CSysMenuManager& manager, int slots)
    : CSysMenu(window), m_manager(manager), m_nSlots(slots), m_bUsed(size_t(slots), 0) {}

bool CSlotPanelMenu::Open() {
    CSysMenu::Open();
    m_nMode = MODE_LIST;
    m_nNewest = m_window.FindNewestSlot();
    m_nPage = m_nNewest >= 0 ? m_nNewest / SLOTS_PER_PAGE : 0;
    for (int s = 0; s < m_nSlots; ++s) m_bUsed[size_t(s)] = m_window.IsSlotUsed(s) ? 1 : 0;
    // A picture that cannot be read leaves its layer empty and draws nothing;
    // the screen still opens and closes.
    LoadLayers();
    FillNavigation();
    return true;
}

void CSlotPanelMenu::LoadLayers() {
    BindStageSurface(LAYER_DISPLAY, LAYER_BACKGROUND);
    LoadLayerImage(LAYER_BACK, BackgroundImage());
    LoadLayerImage(LAYER_PARTS, PARTS_IMAGE);
    BindStageSurface(LAYER_THUMBS, LAYER_THUMBNAILS);
    // Quick saves made since the last look are in the strip too.
    for (int s = 0; s < m_nSlots; ++s)
        if (IsUsed(s)) m_window.LoadSlotThumbnail(s);
    CreateLayer(LAYER_GAME, SCREEN_W, SCREEN_H);
    CreateLayer(LAYER_NEXT, SCREEN_W, SCREEN_H);
    BindStageSurface(LAYER_STAGE, LAYER_STAGE_SLOT0);
    LoadLayerImage(LAYER_DIALOG, DialogImage());
    if (const char* overwrite = OverwriteImage()) LoadLayerImage(LAYER_OVERWRITE, overwrite);
    CreateLayer(LAYER_BEFORE, SCREEN_W, SCREEN_H);

    // The work layer holds ten panels and the looks' rows below them, sized
    // from the cells so that no look is cut off.
    LayerBlitRec frame;
    GetCellRec(&frame, LAYER_PARTS, CELL_FRAME);
    m_nPanelWidth = frame.width;
    m_nPanelHeight = frame.height;
    // The extra THUMB_H is the row ComposePreview fills below the looks.
    int width = std::max(m_nPanelWidth, THUMB_W), height = SLOTS_PER_PAGE * m_nPanelHeight + THUMB_H;
    for (int b = BUTTON_PAGE1; b < BUTTON_IDS; ++b) {
        // Must skip the same buttons as ComposeButtons, or the layer's height no longer fits the
        // rows composed into it.
        if (!FirstCell(b) || (b == BUTTON_QUICK_PAGE && Pages() < 6)) continue;
        int rowH = 0, rowW = 0;
        for (int look = 0; look < 3; ++look) {
            LayerBlitRec cell;
            GetCellRec(&cell, LAYER_PARTS, FirstCell(b) + look);
            rowW += cell.width;
            rowH = std::max(rowH, cell.height);
        }
        width = std::max(width, rowW);
        height += rowH;
    }
    CreateLayer(LAYER_WORK, width, height);
    SetHitMask(LIST_MASK);
}

// Links the keys' way through the list: the slots as a grid of two columns, then the page buttons
// and back as one chain that returns to slot 0. Yes and no lead only to each other, since the list
// is out of reach during the confirmation.
void CSlotPanelMenu::FillNavigation() {
    const bool quick = Pages() > 5;
    auto nav = [this](int b, int up, int down, int left, int right) {
        SetNavEntry(b, up, down, left, right, up, down, left, right);
    };
    nav(0, BUTTON_BACK, 1, BUTTON_BACK, 5);
    for (int k = 1; k <= 4; ++k) nav(k, k - 1, k + 1, k + 4, k + 5);
    for (int k = 5; k <= 8; ++k) nav(k, k - 1, k + 1, k - 5, k - 4);
    nav(9, 8, BUTTON_PAGE1, 4, BUTTON_PAGE1);
    for (int k = BUTTON_PAGE1; k <= 13; ++k) nav(k, k - 1, k + 1, k - 1, k + 1);
    // The quick page stands between the last regular page and back, though its number 16 comes
    // after back's 15; with five pages the two are linked directly.
    const int after14 = quick ? BUTTON_QUICK_PAGE : BUTTON_BACK;
    nav(14, 13, after14, 13, after14);
    const int before15 = quick ? BUTTON_QUICK_PAGE : 14;
    nav(BUTTON_BACK, before15, 0, before15, 0);
    if (quick) nav(BUTTON_QUICK_PAGE, 14, BUTTON_BACK, 14, BUTTON_BACK);
    nav(BUTTON_YES, BUTTON_NO, BUTTON_NO, BUTTON_NO, BUTTON_NO);
    nav(BUTTON_NO, BUTTON_YES, BUTTON_YES, BUTTON_YES, BUTTON_YES);
}

LayerBlitRec CSlotPanelMenu::PanelRec(int position) const {
    LayerBlitRec rec;
    const Point at = PanelPlace(position);
    SetBlitRec(&rec, BLIT_OPAQUE, LAYER_WORK, 0, position * m_nPanelHeight, m_nPanelWidth, m_nPanelHeight, at.x, at.y);
    return rec;
}

void CSlotPanelMenu::DrawShadowText(int layer, int x, int y, const char* text) {
    DrawLayerText(layer, x + 1, y + 1, text, TEXT_SIZE, HIGHLIGHT_COLOUR, true, false);
    DrawLayerText(layer, x, y, text, TEXT_SIZE, TEXT_COLOUR, true, false);
}

void CSlotPanelMenu::DrawSlotTexts(int layer, int slot, int dateX, int dateY, int textX, int textY) {
    SlotDate d;
    if (m_window.GetSlotDate(slot, d)) {
        char date[32];
        std::snprintf(date, sizeof date, "%02d/%02d/%02d %02d:%02d:%02d", d.year % 100, d.month % 100, d.day % 100,
                      d.hour % 100, d.minute % 100, d.second % 100);
        DrawShadowText(layer, dateX, dateY, date);
    }
    char line1[SLOT_INFO_LINE_BYTES] = {}, line2[SLOT_INFO_LINE_BYTES] = {};
    GetSlotLine1(slot, line1);
    GetSlotLine2(slot, line2);
    std::vector<std::string> lines;
    // This variant gives the first display line to the slot's first info line, uncut, and leaves
    // two for the second; otherwise the second has all three.
    if (m_nVariant == VARIANT_TITLE_LINE) {
        lines.emplace_back(line1);
        for (auto& l : SplitSlotText(line2, 2)) lines.push_back(std::move(l));
    } else {
        lines = SplitSlotText(line2, 3);
    }
    for (size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].empty()) DrawShadowText(layer, textX, textY + TEXT_STEP * int(i), lines[i].c_str());
}

void CSlotPanelMenu::DrawSlot(int slot) {
    const int k = slot % SLOTS_PER_PAGE;
    const Point at = PanelPlace(k);
    const int top = k * m_nPanelHeight;
    // The bare background comes first, because the work layer still holds the panel of the page
    // shown before; for an unused slot this is the whole panel.
    CopyLayer(BLIT_OPAQUE, LAYER_BACK, at.x, at.y, m_nPanelWidth, m_nPanelHeight, LAYER_WORK, 0, top);
    if (!IsUsed(slot)) return;
    // Thumbnails lie in one strip by slot number over all pages: slot 12 starts at row 84 * 12 =
    // 1008.
    CopyLayer(BLIT_OPAQUE, LAYER_THUMBS, 0, THUMB_H * slot, THUMB_W, THUMB_H, LAYER_WORK, 26, top + 10);
    if (slot == m_nNewest) {
        LayerBlitRec label;
        GetCellRec(&label, LAYER_PARTS, CELL_NEWEST);
        CopyLayer(BLIT_TRANSPARENT, LAYER_PARTS, label.sx, label.sy, label.width, label.height, LAYER_WORK, 152,
                  top + 8);
    }
    DrawSlotTexts(LAYER_WORK, slot, 244, top + 10, 172, top + 32);
}

void CSlotPanelMenu::BuildPanels() {
    for (int k = 0; k < SLOTS_PER_PAGE; ++k) DrawSlot(m_nPage * SLOTS_PER_PAGE + k);
}

void CSlotPanelMenu::ComposeButtons() {
    // The looks go below the ten panels. ComposePreview takes its row from the same counter, so it
    // has to run after this method.
    m_nAtlasHeight = SLOTS_PER_PAGE * m_nPanelHeight;
    for (int b = BUTTON_PAGE1; b < BUTTON_IDS; ++b) {
        if (!FirstCell(b) || (b == BUTTON_QUICK_PAGE && Pages() < 6)) continue;
        // Yes and no are seen on the confirmation, so their looks are composed over its picture
        // instead of the list's.
        const int background = b >= BUTTON_YES ? LAYER_DIALOG : LAYER_BACK;
        ButtonImageRec rec{};
        for (int look = 0; look < 3; ++look) rec.source[look] = {background, LAYER_PARTS, FirstCell(b) + look, 1};
        ComposeButtonImages(LAYER_WORK, &rec);
        std::copy_n(rec.result, 3, m_Looks[b]);
    }
}

// What a save would store as its thumbnail now, so the confirmation shows
// the very picture that is saved.
void CSlotPanelMenu::ComposePreview() {
    CScreen* stage = m_window.Stage();
    CSurface* work = GetLayer(LAYER_WORK);
    const int row = m_nAtlasHeight;
    if (!stage || !work || work->Width() < THUMB_W || work->Height() < row + THUMB_H) return;
    std::vector<uint8_t> pixels(THUMB_BYTES);
    stage->MakeThumbnail(pixels.data(), -1, m_window.ThumbImage().c_str());
    for (int y = 0; y < THUMB_H; ++y) {
        uint8_t* to = work->Row(row + y);
        for (int x = 0; x < THUMB_W; ++x) {
            // Thumbnail pixels have three bytes and the layer's four; the fourth is set to 0xFF
            // for each pixel.
            std::copy_n(&pixels[(size_t(y) * THUMB_W + size_t(x)) * 3], 3, to + size_t(x) * 4);
            to[size_t(x) * 4 + 3] = 0xFF;
        }
    }
    SetBlitRec(&m_recPreview, BLIT_OPAQUE, LAYER_WORK, 0, row, THUMB_W, THUMB_H, 222, 202);
    m_nAtlasHeight += THUMB_H;
}

void CSlotPanelMenu::ComposePage(int layer) {
    CopyLayer(BLIT_OPAQUE, LAYER_BACK, 0, 0, SCREEN_W, SCREEN_H, layer, 0, 0);
    for (int k = 0; k < SLOTS_PER_PAGE; ++k) {
        const LayerBlitRec panel = PanelRec(k);
        DrawBlitRec(layer, &panel);
    }
    for (int p = 0; p < Pages(); ++p) DrawBlitRec(layer, &m_Looks[PageButton(p)][p == m_nPage ? 2 : 0]);
    DrawBlitRec(layer, &m_Looks[BUTTON_BACK][0]);
}

void CSlotPanelMenu::OnOpening() {
    // Kept untouched for OnClosed, which fades back to it.
    CopyLayer(BLIT_OPAQUE, LAYER_DISPLAY, 0, 0, SCREEN_W, SCREEN_H, LAYER_GAME, 0, 0);
    CopyLayer(BLIT_OPAQUE, LAYER_DISPLAY, 0, 0, SCREEN_W, SCREEN_H, LAYER_NEXT, 0, 0);
    BuildPanels();
    ComposeButtons();
    if (AcceptsEmptySlots()) ComposePreview();
    ComposePage(LAYER_NEXT);
    SetNormalCursor(MENU_CURSOR);
    SetRightClickMenu(false);
    FadeInLayer(LAYER_NEXT, 0, 0, SCREEN_W, SCREEN_H, 0, 0, OPEN_FADE_MS, false);
    CSysMenu::OnOpening();
    m_bClosed = 0;
    m_nState = MENU_STATE_RUNNING;
}

void CSlotPanelMenu::OnClosed() {
    SetRightClickMenu(m_bSavedRightClick != 0);
    SetNormalCursor(m_nSavedCursor);
    FadeInLayer(LAYER_GAME, 0, 0, SCREEN_W, SCREEN_H, 0, 0, OPEN_FADE_MS, false);
    m_nMode = MODE_CLOSED;
    m_bClosed = 1;
    CSysMenu::OnClosed();
}

bool CSlotPanelMenu::IsPageButton(int button) const {
    return (button >= BUTTON_PAGE1 && button < BUTTON_BACK) || (button == BUTTON_QUICK_PAGE && Pages() > 5);
}

int CSlotPanelMenu::PageOfButton(int button) const {
    return button == BUTTON_QUICK_PAGE ? 5 : button - BUTTON_PAGE1;
}

// Adding Pages() keeps the sum from going negative: from page 0 a step of -1 gives (0 - 1 + 5) % 5
// = 4, the last of five pages.
int CSlotPanelMenu::NextPageButton(int step) const { return PageButton((m_nPage + step + Pages()) % Pages()); }

int CSlotPanelMenu::MapHit(int button) {
    if (m_nMode == MODE_CLOSED) return MENU_NO_BUTTON;
    // Hits on the confirmation count from 0, so 0 becomes yes (17) and 1 becomes no (18); numbers
    // from 17 on are passed through.
    if (m_nMode == MODE_CONFIRM) return button >= 0 && button < BUTTON_YES ? button + BUTTON_YES : button;
    if (button == PageButton(m_nPage) || (button == BUTTON_QUICK_PAGE && Pages() < 6)) return MENU_NO_BUTTON;
    if (button >= 0 && button < SLOTS_PER_PAGE && !AcceptsEmptySlots() && !IsUsed(m_nPage * SLOTS_PER_PAGE + button))
        return MENU_NO_BUTTON;
    return button;
}
