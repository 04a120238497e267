#include "tools/menus/slot_menu_images.h"
#include "tools/menus/menu_canvas.h"

#include <algorithm>
#include <map>
#include <string>

#include "graphics/surface.h"
#include "tools/images/kkd_writer.h"
#include "tools/images/kkp_writer.h"
#include "tools/images/png_writer.h"
#include "tools/menus/menu_label_pen.h"

namespace tools {
namespace {

constexpr int W = 800, H = 600;

// A parts sheet: one cell a row, each placed on the screen at its box. A
// part may be a solid panel or only a border (the inside transparent); a
// panel carries its label when there is a pen.
class Parts {
public:
    explicit Parts(const MenuLabelPen* pen = nullptr) : m_pen(pen) {}
    // A second part for the same cell replaces the first. Cell 0 stands for the whole sheet, so
    // parts are numbered from 1.
    void Add(int cell, const MenuBox& dest, uint32_t rgb, std::string label = {}) {
        m_parts[cell] = {dest, rgb, false, std::move(label)};
    }
    void AddBorder(int cell, const MenuBox& dest, uint32_t rgb) { m_parts[cell] = {dest, rgb, true, {}}; }
    std::vector<uint8_t> Write() const {
        int width = 1, height = 0;
        for (const auto& [cell, part] : m_parts) {
            width = std::max(width, part.box.w);
            height += part.box.h;
        }
        MenuCanvas sheet(width, std::max(height, 1));
        // The table reaches up to the highest cell number in use; a number without a part, such as
        // 26 in sl_p.kkp, keeps a default cell.
        std::vector<SurfaceCell> cells(size_t(m_parts.rbegin()->first + 1), SurfaceCell{});
        cells[0] = MenuCell({0, 0, width, height}, 0, 0);
        int y = 0;
        // The map yields cells in rising order, so a part's row follows from its number and not
        // from when it was added. y grows by the same heights that were summed for the sheet, so
        // the last part ends at its lower edge.
        for (const auto& [cell, part] : m_parts) {
            const MenuBox at{0, y, part.box.w, part.box.h};
            sheet.Fill(at, part.rgb);
            // Clears the middle again and leaves an edge 3 pixels wide.
            if (part.border) sheet.Fill({at.x + 3, at.y + 3, at.w - 6, at.h - 6}, 0, 0);
            if (m_pen) m_pen->Write(sheet, at, part.label, part.rgb);
            cells[size_t(cell)] = MenuCell(part.box, 0, y);
            y += part.box.h;
        }
        return WriteKkp(WritePng(sheet.image), cells);
    }

private:
    struct Part {
        MenuBox box;
        uint32_t rgb;
        bool border;
        std::string label;
    };
    const MenuLabelPen* m_pen;
    std::map<int, Part> m_parts;
};

// Where a slot dialog's question stands: below the slot's picture and text.
const MenuBox SLOT_QUESTION{200, 320, 400, 60};

}  // namespace

MenuBox SlotButtonBox(int id) {
    // Two columns of five, filled downwards: id 7 is column 1, row 2, at x 392, y 280.
    if (id >= 0 && id < 10) return {392 * (id / 5), 72 + 104 * (id % 5), SLOT_PANEL_W, SLOT_PANEL_H};
    if (id >= 10 && id < 15) return {20 + 70 * (id - 10), 16, 60, 40};
    switch (id) {
    // Wider than a third of the fixed work layers of old, so a look cut short shows.
    case 15: return {560, 16, 230, 40};
    case 16: return {370, 16, 60, 40};
    case 17: return {250, 400, 120, 40};
    case 18: return {430, 400, 120, 40};
    default: return {0, 0, 0, 0};
    }
}

MenuBox SlotDialogBox() { return {200, 180, 400, 280}; }

uint32_t SlotLookColour(int id, int look) {
    // Red tells the button, green and blue the look: id 10 with look 1 gives 0x809080. Each
    // channel has to stay within a byte, or it would spill into its neighbour.
    return uint32_t(0x30 + 8 * id) << 16 | uint32_t(0x40 + 0x50 * look) << 8 | uint32_t(0xA0 - 0x20 * look);
}

std::vector<PackFile> SlotMenuImageFiles(const MenuLabelPen* pen) {
    std::vector<PackFile> files;
    // Where a slot shows its thumbnail the background says the slot is empty;
    // a used slot's thumbnail covers it.
    for (const auto& [name, rgb] : {std::pair{"save_b.kkp", SAVE_BACKGROUND_COLOUR}, {"LOAD_b.kkp", LOAD_BACKGROUND_COLOUR}}) {
        MenuCanvas back(W, H, rgb, 255);
        if (pen)
            for (int k = 0; k < 10; ++k) {
                const MenuBox panel = SlotButtonBox(k);
                pen->Write(back, {panel.x + 26, panel.y + 10, 112, 84}, "空き", rgb);
            }
        files.push_back({name, MenuScreenPicture(back, {})});
    }
    const struct {
        const char* name;
        uint32_t rgb;
        const char* question;
    } dialogs[] = {{"save_k.kkp", SLOT_DIALOG_COLOUR, "ここにセーブしますか？"},
                   {"LOAD_k.kkp", SLOT_DIALOG_COLOUR, "このデータをロードしますか？"},
                   {"uwa_k.kkp", SLOT_OVERWRITE_COLOUR, "上書きしますか？"}};
    for (const auto& d : dialogs) {
        MenuCanvas dialog(W, H);
        dialog.Fill(SlotDialogBox(), d.rgb);
        if (pen) pen->Write(dialog, SLOT_QUESTION, d.question, d.rgb);
        files.push_back({d.name, MenuScreenPicture(dialog, {SlotDialogBox()})});
    }
    Parts parts(pen);
    auto looks = [&](int firstCell, int id, const std::string& label) {
        for (int look = 0; look < 3; ++look)
            parts.Add(firstCell + look, SlotButtonBox(id), SlotLookColour(id, look), label);
    };
    for (int p = 0; p < 5; ++p) looks(1 + 3 * p, 10 + p, std::to_string(p + 1));
    looks(16, 15, "戻る");
    looks(19, 17, "はい");
    looks(22, 18, "いいえ");
    looks(28, 16, "Q");
    parts.Add(25, {0, 0, SLOT_NEWEST_W, SLOT_NEWEST_H}, SLOT_NEWEST_COLOUR, "NEW");
    parts.AddBorder(27, {0, 0, SLOT_PANEL_W, SLOT_PANEL_H}, SLOT_FRAME_COLOUR);
    files.push_back({"sl_p.kkp", parts.Write()});
    std::vector<std::pair<MenuBox, int>> list;
    for (int id = 0; id <= 16; ++id) list.push_back({SlotButtonBox(id), id});
    files.push_back({"sl_mask.KKD", MenuMask(list)});
    files.push_back({"slk_mask.KKD", MenuMask({{SlotButtonBox(17), 0}, {SlotButtonBox(18), 1}})});
    return files;
}

MenuBox BacklogButtonBox(int id) {
    if (id >= 0 && id < 5) return {52, 28 + 112 * id, 80, 100};
    switch (id) {
    case 5: return {700, 0, 80, 30};
    // The bar is as tall as the thumb plus 438 pixels, which is the room left for the thumb to
    // move in.
    case 6: return {728, 33, 40, 438 + BACKLOG_THUMB_H};
    case 7: return {700, 565, 80, 30};
    default: return {0, 0, 0, 0};
    }
}

uint32_t BacklogLookColour(int id, int look) {
    // Red rises with the id and green with the look, so id 5 with look 1 gives 0xD09040.
    return uint32_t(0x80 + 0x10 * id) << 16 | uint32_t(0x30 + 0x60 * look) << 8 | 0x40;
}

uint32_t BacklogIconColour(int character, int look) {
    // Red steps by 12 a character, so character 14, the last one drawn, reaches 0xC8; blue alone
    // tells the look.
    return uint32_t(0x20 + 0x0C * character) << 16 | 0x90 << 8 | uint32_t(0x40 + 0x50 * look);
}

std::vector<PackFile> BacklogImageFiles(const MenuLabelPen* pen) {
    std::vector<PackFile> files;
    MenuCanvas back(W, H, 0x000000, 255);
    const MenuBox panel{0, 0, W, H};
    back.Fill(panel, BACKLOG_PANEL_COLOUR);
    files.push_back({"blog_b.kkp", MenuScreenPicture(back, {panel})});
    Parts parts(pen);
    for (int look = 0; look < 3; ++look) {
        parts.Add(1 + look, {728, 33, 40, BACKLOG_THUMB_H}, BacklogLookColour(6, look));
        parts.Add(4 + look, BacklogButtonBox(5), BacklogLookColour(5, look), "▲");
        parts.Add(7 + look, BacklogButtonBox(7), BacklogLookColour(7, look), "▼");
        // A speaker's note on each icon: the button plays the entry's voice again.
        for (int c = 0; c < 15; ++c)
            parts.Add(10 + 3 * c + look, BacklogButtonBox(0), BacklogIconColour(c, look), "♪");
    }
    files.push_back({"blog_p.kkp", parts.Write()});
    std::vector<std::pair<MenuBox, int>> mask;
    for (int id = 0; id < 8; ++id) mask.push_back({BacklogButtonBox(id), id});
    files.push_back({"bl_s.KKD", MenuMask(mask)});
    return files;
}

}  // namespace tools
