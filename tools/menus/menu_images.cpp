#include "tools/menus/menu_images.h"
#include "tools/menus/menu_canvas.h"

#include <algorithm>
#include <array>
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
// Passed to MenuLookColour, where each step shifts red by 5 and blue by 10.
enum { MENU_CONFIRM_ID = 0, MENU_TITLE_ID = 1, MENU_GAME_ID = 2, MENU_CONFIG_ID = 3 };

// A parts sheet: each cell a panel of its own, packed in rows, placed on the
// screen at its control's box, with its label when there is a pen.
class Sheet {
public:
    explicit Sheet(const MenuLabelPen* pen = nullptr) : m_pen(pen) {}
    void Add(int cell, const MenuBox& dest, uint32_t rgb, std::string label = {},
             MenuLabelPen::Align align = MenuLabelPen::CENTRE, bool dimmed = false) {
        m_parts[cell] = {dest, rgb, std::move(label), align, dimmed};
    }
    std::vector<uint8_t> Write() const {
        int x = 0, y = 0, rowH = 0, width = 0;
        std::map<int, std::pair<int, int>> at;
        for (const auto& [cell, part] : m_parts) {
            if (x + part.box.w > SHEET_WIDTH) {
                x = 0;
                y += rowH;
                rowH = 0;
            }
            at[cell] = {x, y};
            x += part.box.w;
            width = std::max(width, x);
            rowH = std::max(rowH, part.box.h);
        }
        MenuCanvas canvas(std::max(width, 1), std::max(y + rowH, 1));
        std::vector<SurfaceCell> cells(size_t(m_parts.rbegin()->first + 1), SurfaceCell{});
        cells[0] = MenuCell({0, 0, canvas.image.width, canvas.image.height}, 0, 0);
        for (const auto& [cell, part] : m_parts) {
            const auto [sx, sy] = at[cell];
            canvas.Panel({sx, sy, part.box.w, part.box.h}, part.rgb);
            if (m_pen)
                m_pen->Write(canvas, {sx, sy, part.box.w, part.box.h}, part.label, part.rgb, part.align, part.dimmed);
            cells[size_t(cell)] = MenuCell(part.box, sx, sy);
        }
        return WriteKkp(WritePng(canvas.image), cells);
    }

private:
    static constexpr int SHEET_WIDTH = 1024;
    struct Part {
        MenuBox box;
        uint32_t rgb;
        std::string label;
        MenuLabelPen::Align align;
        bool dimmed;
    };
    const MenuLabelPen* m_pen;
    std::map<int, Part> m_parts;
};

constexpr int CONFIG_IDS = 39;

// Every control's box on the configuration screen; w = 0 for 36, which is no control.
std::array<MenuBox, CONFIG_IDS> ConfigBoxes() {
    std::array<MenuBox, CONFIG_IDS> b{};
    b[0] = {20, 20, 100, 30};
    b[1] = {560, 550, 100, 30};
    b[2] = {680, 550, 100, 30};
    b[3] = {40, 80, 100, 30};
    b[4] = {160, 80, 100, 30};
    for (int i = 0; i < 3; ++i) b[size_t(5 + i)] = {40 + 120 * i, 130, 100, 30};
    b[8] = {40, 180, 100, 30};
    b[9] = {160, 180, 100, 30};
    b[10] = {40, 230, 130, 30};
    b[15] = {180, 230, 160, 30};
    b[16] = {40, 290, 300, 20};
    b[17] = {40, 330, 300, 20};
    for (int i = 0; i < 3; ++i) {
        b[size_t(11 + i)] = {420, 80 + 50 * i, 100, 30};
        b[size_t(18 + i)] = {540, 85 + 50 * i, 220, 20};
    }
    b[14] = {420, 230, 100, 30};
    for (int c = 0; c < 15; ++c) b[size_t(21 + c)] = {420 + 72 * (c % 5), 290 + 40 * (c / 5), 64, 30};
    b[37] = {40, 380, 100, 30};
    b[38] = {160, 380, 100, 30};
    return b;
}

const MenuBox CONFIG_DESCRIPTION{40, 470, 480, 50};
constexpr uint32_t CONFIG_DESCRIPTION_COLOUR = 0x34405A;

// Where a dialog's question stands: above its buttons.
const MenuBox CONFIRM_QUESTION{200, 230, 400, 60};

std::vector<PackFile> ConfirmFiles(const MenuLabelPen* pen) {
    std::vector<PackFile> files;
    const struct {
        const char* name;
        uint32_t rgb;
        const char* question;
    } dialogs[] = {{"end_k.kkp", 0x30406a, "ゲームを終了しますか？"},
                   {"tit_k.kkp", 0x406a30, "タイトルに戻りますか？"},
                   {"q_save.kkp", 0x6a4030, "クイックセーブします"},
                   {"q_load.kkp", 0x6a306a, "クイックロードしますか？"}};
    for (const auto& d : dialogs) {
        // The canvas starts fully transparent, so everything outside the panel stays see-through.
        MenuCanvas dialog(W, H);
        dialog.Panel(ConfirmPanelBox(), d.rgb);
        if (pen) pen->Write(dialog, CONFIRM_QUESTION, d.question, d.rgb);
        files.push_back({d.name, MenuScreenPicture(dialog, {ConfirmPanelBox()})});
    }
    Sheet buttons(pen);
    const char* labels[] = {"はい", "いいえ"};
    // Looks of one button lie together: button 1 with look 2 is cell 6.
    for (int b = 0; b < 2; ++b)
        for (int look = 0; look < 3; ++look)
            buttons.Add(1 + 3 * b + look, ConfirmButtonBox(b), MenuLookColour(MENU_CONFIRM_ID, b, look), labels[b]);
    files.push_back({"kakunin.kkp", buttons.Write()});
    // The ids here must match the button numbers used for the cells above.
    files.push_back({"kak_mask.KKD", MenuMask({{ConfirmButtonBox(0), 0}, {ConfirmButtonBox(1), 1}})});
    return files;
}

std::vector<PackFile> TitleFiles(const MenuLabelPen* pen) {
    std::vector<PackFile> files;
    const std::pair<const char*, uint32_t> pictures[] = {
        {"tit_0.kkp", 0x101830}, {"tit_1.kkp", 0x283050}, {"tit_h.kkp", 0x1c2448}};
    // Opaque backgrounds with no boxes to cut out, so cell 0 is their one cell.
    for (const auto& [name, rgb] : pictures) files.push_back({name, MenuScreenPicture(MenuCanvas(W, H, rgb, 255), {})});
    // Both ends of the title screen go on to the demo's prologue.
    const char* labels[] = {"はじめから", "つづきから", "設定", "プロローグ", "終了"};
    Sheet buttons(pen);
    std::vector<std::pair<MenuBox, int>> mask;
    for (int b = 0; b < 5; ++b) {
        // Here the cells are grouped by look instead, five buttons at a time: button 3 with look 2
        // is cell 14.
        for (int look = 0; look < 3; ++look)
            buttons.Add(1 + b + 5 * look, TitleButtonBox(b), MenuLookColour(MENU_TITLE_ID, b, look), labels[b]);
        mask.push_back({TitleButtonBox(b), b});
    }
    files.push_back({"tit_p.kkp", buttons.Write()});
    files.push_back({"tit_s.KKD", MenuMask(mask)});
    return files;
}

std::vector<PackFile> GameMenuFiles(const MenuLabelPen* pen) {
    const char* labels[] = {"セーブ", "ロード", "設定", "履歴", "閉じる"};
    Sheet buttons(pen);
    std::vector<std::pair<MenuBox, int>> mask;
    for (int b = 0; b < 5; ++b) {
        for (int look = 0; look < 4; ++look)
            buttons.Add(1 + 4 * b + look, GameMenuButtonBox(b), MenuLookColour(MENU_GAME_ID, b, look), labels[b],
                        MenuLabelPen::CENTRE, look == LOOK_DISABLED_COLOUR);
        mask.push_back({GameMenuButtonBox(b), b});
    }
    return {{"MENU.kkp", buttons.Write()}, {"menu_s.KKD", MenuMask(mask)}};
}

// The configuration controls' labels by id; a switch's label gains its state.
// The demo gives the scenario's two options a use: option A leaves the
// epilogue's movie out, option B its screen shake.
std::array<std::string, CONFIG_IDS> ConfigLabels() {
    std::array<std::string, CONFIG_IDS> l{};
    const char* fixed[] = {"ヘルプ", "OK", "キャンセル", "全画面", "ウィンドウ", "演出なし", "演出短め", "演出通常",
                           "全スキップ", "既読スキップ", "ムービー省略", "音楽", "効果音", "音声", "音声テスト",
                           "クイック確認省略", "オート速度", "文字速度", "音楽音量", "効果音量", "音声音量"};
    for (size_t id = 0; id < std::size(fixed); ++id) l[id] = fixed[id];
    const char* characters[] = {"彼女", "主人公", "家族", "友人", "その他"};
    for (int c = 0; c < 15; ++c) l[size_t(21 + c)] = c < 5 ? characters[c] : "声" + std::to_string(c + 1);
    l[37] = "揺れあり";
    l[38] = "揺れなし";
    return l;
}

// What each description cell of the configuration screen says, by cell.
std::array<std::string, 39> ConfigDescriptions() {
    std::array<std::string, 39> d{};
    const std::pair<int, const char*> fixed[] = {
        {1, "画面全体に表示します。"},
        {2, "ウィンドウの中に表示します。"},
        {3, "画面の切り替え効果を省きます。"},
        {4, "画面の切り替え効果を短くします。"},
        {5, "画面の切り替え効果をそのまま見せます。"},
        {6, "スキップで読んでいない文章も飛ばします。"},
        {7, "スキップで読んだ文章だけを飛ばします。"},
        {8, "エピローグのムービーを省きます。"},
        {9, "クイックセーブとロードで確認をしません。"},
        {10, "オートで次へ進むまでの時間です。"},
        {11, "文字が表示される速さです。"},
        {12, "音楽を鳴らすかどうかです。"},
        {13, "音楽の音量です。"},
        {14, "効果音を鳴らすかどうかです。"},
        {15, "効果音の音量です。"},
        {16, "音声を鳴らすかどうかです。"},
        {17, "音声の音量です。"},
        {18, "今の音量で音声を試しに鳴らします。"},
        {19, "彼女の声を鳴らすかどうかです。"},
        {20, "主人公の声を鳴らすかどうかです。"},
        {21, "家族の声を鳴らすかどうかです。"},
        {22, "友人の声を鳴らすかどうかです。"},
        {23, "その他の人の声を鳴らすかどうかです。"},
        {34, "操作の説明を開きます。"},
        {35, "設定を決めて閉じます。"},
        {36, "設定を元に戻して閉じます。"},
        {37, "エピローグで画面を揺らします。"},
        {38, "エピローグで画面を揺らしません。"},
    };
    for (const auto& [cell, text] : fixed) d[size_t(cell)] = text;
    return d;
}

std::vector<PackFile> ConfigFiles(const MenuLabelPen* pen) {
    const auto boxes = ConfigBoxes();
    const auto labels = ConfigLabels();
    auto look = [](int id, int l) { return MenuLookColour(MENU_CONFIG_ID, id, l); };
    auto label = [&](int id) { return labels[size_t(id)]; };
    auto on = [&](int id) { return labels[size_t(id)] + " ON"; };
    auto off = [&](int id) { return labels[size_t(id)] + " OFF"; };
    Sheet parts(pen);
    // Buttons and radios: normal, hover, selected.
    const std::pair<int, int> triples[] = {{0, 128}, {1, 102}, {2, 105}, {3, 61}, {4, 64}, {5, 67}, {6, 70},
                                           {7, 73},  {8, 76},  {9, 79},  {14, 131}, {37, 134}, {38, 137}};
    for (const auto& [id, first] : triples)
        for (int l = 0; l < 3; ++l) parts.Add(first + l, boxes[size_t(id)], look(id, l), label(id));
    // Switches: the off row (normal, hover) then the on row; the on row is
    // drawn in the colours of the pressed look.
    const std::pair<int, int> switches[] = {{10, 82}, {11, 90}, {12, 94}, {13, 98}};
    for (const auto& [id, first] : switches) {
        parts.Add(first, boxes[size_t(id)], look(id, 0), off(id));
        parts.Add(first + 1, boxes[size_t(id)], look(id, 1), off(id));
        parts.Add(first + 2, boxes[size_t(id)], look(id, 2), on(id));
        parts.Add(first + 3, boxes[size_t(id)], look(id, 2) ^ 0x202020, on(id));
    }
    // The quick-confirm switch has its on row first.
    parts.Add(86, boxes[15], look(15, 2), on(15));
    parts.Add(87, boxes[15], look(15, 2) ^ 0x202020, on(15));
    parts.Add(88, boxes[15], look(15, 0), off(15));
    parts.Add(89, boxes[15], look(15, 1), off(15));
    // Sliders: track normal, fill normal, track hover, fill hover. The label
    // stands at the left, where the fill keeps it whatever the value.
    const std::pair<int, int> sliders[] = {{16, 108}, {17, 112}, {18, 116}, {19, 120}, {20, 124}};
    for (const auto& [id, first] : sliders) {
        const MenuBox& b = boxes[size_t(id)];
        parts.Add(first, b, look(id, 0), label(id), MenuLabelPen::LEFT);
        parts.Add(first + 1, b, look(id, 2), label(id), MenuLabelPen::LEFT);
        parts.Add(first + 2, b, look(id, 1), label(id), MenuLabelPen::LEFT);
        parts.Add(first + 3, b, look(id, 2) ^ 0x202020, label(id), MenuLabelPen::LEFT);
    }
    for (int c = 0; c < 15; ++c) {
        const int id = 21 + c;
        const MenuBox& b = boxes[size_t(id)];
        parts.Add(1 + 4 * c, b, look(id, 0), off(id));
        parts.Add(2 + 4 * c, b, look(id, 1), off(id));
        parts.Add(3 + 4 * c, b, look(id, 2), on(id));
        parts.Add(4 + 4 * c, b, look(id, 2) ^ 0x202020, on(id));
    }

    // The frame: the whole screen, then below it the disabled looks, which cell
    // number id places at control id.
    MenuCanvas frame(W, H + 40, 0x202830, 255);
    // The screen draws the option B radios only once they are reached, so the
    // frame shows them in their normal looks from the start.
    for (int id : {37, 38}) {
        frame.Panel(boxes[size_t(id)], look(id, 0));
        if (pen) pen->Write(frame, boxes[size_t(id)], label(id), look(id, 0));
    }
    std::vector<SurfaceCell> frameCells(36, SurfaceCell{});
    frameCells[0] = MenuCell({0, 0, W, H + 40}, 0, 0);
    frameCells[1] = MenuCell({0, 0, W, H}, 0, 0);
    int x = 0;
    for (int id : {11, 12, 13, 14, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35}) {
        const MenuBox& b = boxes[size_t(id)];
        const MenuBox at{x, H, std::min(b.w, 100), std::min(b.h, 40)};
        frame.Panel(at, look(id, 3));
        const bool slider = id >= 16 && id <= 20;
        if (pen)
            pen->Write(frame, at, label(id), look(id, 3), slider ? MenuLabelPen::LEFT : MenuLabelPen::CENTRE, true);
        frameCells[size_t(id)] = MenuCell({b.x, b.y, at.w, at.h}, x, H);
        x += at.w;
    }

    // Descriptions: one panel each at the description area.
    Sheet texts(pen);
    const auto descriptions = ConfigDescriptions();
    for (int cell = 1; cell <= 38; ++cell)
        texts.Add(cell, CONFIG_DESCRIPTION, CONFIG_DESCRIPTION_COLOUR, descriptions[size_t(cell)],
                  MenuLabelPen::LEFT);

    std::vector<std::pair<MenuBox, int>> mask;
    for (int id = 0; id < CONFIG_IDS; ++id)
        if (boxes[size_t(id)].w) mask.push_back({boxes[size_t(id)], id});
    return {{"op_h.kkp", WriteKkp(WritePng(frame.image), frameCells)},
            {"op_p.kkp", parts.Write()},
            {"set_txt.kkp", texts.Write()},
            {"op_s.KKD", MenuMask(mask)}};
}

}  // namespace

MenuBox ConfirmPanelBox() { return {200, 200, 400, 200}; }
MenuBox ConfirmButtonBox(int button) { return {button == 0 ? 240 : 420, 320, 140, 44}; }
MenuBox TitleButtonBox(int button) { return {300, 240 + 60 * button, 200, 44}; }
// The game menu stands clear of the message window at the foot of the picture.
MenuBox GameMenuButtonBox(int button) { return {560, 90 + 56 * button, 140, 44}; }
MenuBox ConfigControlBox(int id) { return id >= 0 && id < CONFIG_IDS ? ConfigBoxes()[size_t(id)] : MenuBox{}; }

uint32_t MenuLookColour(int menu, int button, int look) {
    const uint32_t m = uint32_t(menu) * 6, tint = uint32_t(button * 11 % 48);
    switch (look) {
    case 1: return uint32_t(0x50 + m) << 16 | uint32_t(0x88 + tint) << 8 | 0xE8;          // hover: lighter
    case 2: return uint32_t(0xC8 + m) << 16 | uint32_t(0x70 + tint) << 8 | 0x28;          // pressed or chosen
    case 3: return uint32_t(0x3A + m) << 16 | 0x3C << 8 | uint32_t(0x40 + tint / 4);      // disabled: dim grey
    default: return uint32_t(0x20 + m) << 16 | uint32_t(0x40 + tint) << 8 | uint32_t(0x98 + m);
    }
}

// A null pen gives the same list of files, with the pictures unlabelled.
std::vector<PackFile> MenuImageFiles(const MenuLabelPen* pen) {
    std::vector<PackFile> files;
    for (auto part : {ConfirmFiles(pen), TitleFiles(pen), GameMenuFiles(pen), ConfigFiles(pen)})
        files.insert(files.end(), part.begin(), part.end());
    return files;
}

}  // namespace tools
