#include "platform/drawn_message_box.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/close_signal.h"
#include "platform/event_host.h"
#include "platform/font/fonts.h"
#include "platform/line_wrap.h"
#include "platform/sjis.h"

namespace platform {
namespace {

constexpr int32_t CELL_HEIGHT = 16;
constexpr int LINE_HEIGHT = 20;
constexpr int MAX_TEXT_WIDTH = 560;
constexpr int MIN_BOX_WIDTH = 280;
constexpr int MARGIN = 24;
constexpr int BUTTON_MIN_WIDTH = 88;
constexpr int BUTTON_HEIGHT = 26;
constexpr int BUTTON_GAP = 10;
constexpr int BUTTON_PADDING = 20;
constexpr int STRIP_PADDING = 12;
constexpr uint32_t TEXT_AREA = 0xFFFFFFFF;
constexpr uint32_t BUTTON_STRIP = 0xFFF0F0F0;
constexpr uint32_t BUTTON_FACE = 0xFFE1E1E1;
constexpr uint32_t BUTTON_EDGE = 0xFFADADAD;
constexpr uint32_t FOCUS_EDGE = 0xFF0078D7;
constexpr uint32_t INK = 0xFF000000;
// How often the open box reads its events.
constexpr Uint32 BOX_POLL_MS = 10;
// How long the game's window may take to have the focus back once the box is gone.
constexpr Uint32 FOCUS_RETURN_MS = 500;

// The rectangle stays empty until ShowDrawnMessageBox has measured the labels; drawing and mouse
// hits then share it.
struct Button {
    std::string label;  // CP932
    MessageBoxAnswer answer;
    SDL_Rect rect{};
};

// The order carries meaning: the first button has the focus at the start and the last one answers
// Escape. The list is never empty, which EscapeAnswer and the focus arithmetic depend on.
std::vector<Button> ButtonsOf(MessageBoxButtons kind) {
    switch (kind) {
        case MessageBoxButtons::OkCancel:
            return {{"OK", MessageBoxAnswer::Ok}, {Utf8ToSjis("キャンセル"), MessageBoxAnswer::Cancel}};
        case MessageBoxButtons::YesNo:
            return {{Utf8ToSjis("はい"), MessageBoxAnswer::Yes}, {Utf8ToSjis("いいえ"), MessageBoxAnswer::No}};
        case MessageBoxButtons::Ok:
            break;
    }
    return {{"OK", MessageBoxAnswer::Ok}};
}

// CP932 characters of a line: one byte, or lead byte << 8 | trail byte.
std::vector<uint16_t> Characters(const std::string& sjis) {
    std::vector<uint16_t> codes;
    for (size_t i = 0; i < sjis.size(); ++i) {
        const auto b = uint8_t(sjis[i]);
        // The bytes 0x82 0xA0 become the one code 0x82A0. A lead byte at the very end has no
        // partner and is kept as a single code, so nothing is read past the string.
        if (IsSjisLeadByte(b) && i + 1 < sjis.size()) {
            codes.push_back(uint16_t(b << 8 | uint8_t(sjis[++i])));
        } else {
            codes.push_back(b);
        }
    }
    return codes;
}

// A canvas in memory with text measuring. It keeps a reference to the face, which must outlive it;
// measuring touches no pixels, so a painter of size 0 by 0 can do it.
class BoxPainter {
public:
    BoxPainter(const FontFace& face, int width, int height)
        : m_face(face), m_width(width), m_height(height), m_pixels(size_t(width) * height, TEXT_AREA) {}

    int Advance(uint16_t code) const { return GetGlyph(m_face, m_style, code).advance; }

    int Width(const std::vector<uint16_t>& codes) const {
        int w = 0;
        for (uint16_t c : codes) w += Advance(c);
        return w;
    }

    void Fill(const SDL_Rect& r, uint32_t colour) {
        const int x0 = std::max(r.x, 0), x1 = std::min(r.x + r.w, m_width);
        const int y0 = std::max(r.y, 0), y1 = std::min(r.y + r.h, m_height);
        for (int y = y0; y < y1; ++y) std::fill(&m_pixels[size_t(y) * m_width + x0], &m_pixels[size_t(y) * m_width + x1], colour);
    }

    // All four strips lie inside the rectangle, so a thicker frame does not grow the button.
    void Frame(const SDL_Rect& r, int thickness, uint32_t colour) {
        Fill({r.x, r.y, r.w, thickness}, colour);
        Fill({r.x, r.y + r.h - thickness, r.w, thickness}, colour);
        Fill({r.x, r.y, thickness, r.h}, colour);
        Fill({r.x + r.w - thickness, r.y, thickness, r.h}, colour);
    }

    // Here x is the pen position and y the top of the line; each glyph adds its own offsets. Only
    // set pixels are written, in solid ink, so the background must be filled beforehand. Pixels
    // outside the canvas are skipped one by one.
    void Text(const std::vector<uint16_t>& codes, int x, int y) {
        for (uint16_t c : codes) {
            const GlyphBitmap& g = GetGlyph(m_face, m_style, c);
            for (int gy = 0; gy < g.height; ++gy) {
                const int py = y + g.top + gy;
                if (py < 0 || py >= m_height) continue;
                for (int gx = 0; gx < g.width; ++gx) {
                    const int px = x + g.left + gx;
                    if (px >= 0 && px < m_width && g.bits[size_t(gy) * g.width + gx]) m_pixels[size_t(py) * m_width + px] = INK;
                }
            }
            x += g.advance;
        }
    }

    // Puts the picture on the box window's surface.
    void Show(SDL_Window* window) {
        SDL_Surface* target = SDL_GetWindowSurface(window);
        // This surface borrows m_pixels without copying, so freeing it leaves the picture intact.
        // The target belongs to the window and is not freed here.
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(m_pixels.data(), m_width, m_height, 32, m_width * 4,
                                                                 SDL_PIXELFORMAT_ARGB8888);
        if (target && source) {
            SDL_BlitSurface(source, nullptr, target, nullptr);
            SDL_UpdateWindowSurface(window);
        }
        SDL_FreeSurface(source);
    }

private:
    const FontFace& m_face;
    GlyphStyle m_style{CELL_HEIGHT, false, false};
    int m_width, m_height;
    std::vector<uint32_t> m_pixels;
};

// The button Escape answers: the last one (Cancel, No), or OK alone.
MessageBoxAnswer EscapeAnswer(const std::vector<Button>& buttons) { return buttons.back().answer; }

int KeepAllButFocusChanges(void*, SDL_Event* e) {
    return e->type != SDL_WINDOWEVENT ||
           (e->window.event != SDL_WINDOWEVENT_FOCUS_GAINED && e->window.event != SDL_WINDOWEVENT_FOCUS_LOST);
}

// Without a window manager nobody gives the focus back when the box goes, and the game would
// stay deactivated: its window takes the focus itself, and the focus changes the box caused are
// dropped, so to the game the box never took it away.
void GiveFocusBack(SDL_Window* parent) {
    SDL_RaiseWindow(parent);
    SDL_SetWindowInputFocus(parent);
    const Uint32 start = SDL_GetTicks();
    while (SDL_GetKeyboardFocus() != parent && SDL_GetTicks() - start < FOCUS_RETURN_MS) {
        SDL_Delay(5);
        SDL_PumpEvents();
    }
    SDL_PumpEvents();
    SDL_FilterEvents(KeepAllButFocusChanges, nullptr);
}

}  // namespace

std::optional<DrawnMessageBoxResult> ShowDrawnMessageBox(void* parentWindow, const std::string& text,
                                                         const std::string& caption, MessageBoxButtons kind,
                                                         const std::function<void()>& repaintParent) {
    const FontFace* face = FindFontFace("ＭＳ ゴシック");
    if (!face) return std::nullopt;
    const std::string sjis = Utf8ToSjis(ToDisplayText(text));

    // Measured with a painter of no size first: the box is as large as its text.
    BoxPainter measure(*face, 0, 0);
    const auto lines = WrapLines(Characters(sjis), MAX_TEXT_WIDTH, [&](uint16_t c) { return measure.Advance(c); });
    std::vector<Button> buttons = ButtonsOf(kind);
    int textWidth = 0, rowWidth = -BUTTON_GAP;
    for (const auto& line : lines) textWidth = std::max(textWidth, measure.Width(line));
    for (Button& b : buttons) {
        b.rect.w = std::max(BUTTON_MIN_WIDTH, measure.Width(Characters(b.label)) + BUTTON_PADDING);
        b.rect.h = BUTTON_HEIGHT;
        rowWidth += b.rect.w + BUTTON_GAP;
    }
    const int width = std::max({MIN_BOX_WIDTH, textWidth + 2 * MARGIN, rowWidth + 2 * MARGIN});
    const int textHeight = int(lines.size()) * LINE_HEIGHT;
    const int stripTop = MARGIN + textHeight + MARGIN;
    const int height = stripTop + BUTTON_HEIGHT + 2 * STRIP_PADDING;
    int x = rowWidth > 0 ? (width - rowWidth) / 2 : 0;
    for (Button& b : buttons) {
        b.rect.x = x;
        b.rect.y = stripTop + STRIP_PADDING;
        x += b.rect.w + BUTTON_GAP;
    }

    auto* parent = static_cast<SDL_Window*>(parentWindow);
    int px = SDL_WINDOWPOS_CENTERED, py = SDL_WINDOWPOS_CENTERED;
    if (parent) {
        int pw = 0, ph = 0;
        SDL_GetWindowPosition(parent, &px, &py);
        SDL_GetWindowSize(parent, &pw, &ph);
        px += (pw - width) / 2;
        py += (ph - height) / 2;
    }
    SDL_Window* box = SDL_CreateWindow(ToDisplayText(caption).c_str(), px, py, width, height,
                                       SDL_WINDOW_SHOWN | SDL_WINDOW_SKIP_TASKBAR);
    if (!box) return std::nullopt;
    if (parent) SDL_SetWindowModalFor(box, parent);
    SDL_RaiseWindow(box);
    const Uint32 boxId = SDL_GetWindowID(box);
    const Uint32 parentId = parent ? SDL_GetWindowID(parent) : 0;

    BoxPainter painter(*face, width, height);
    size_t focus = 0;
    const auto paint = [&] {
        painter.Fill({0, stripTop, width, height - stripTop}, BUTTON_STRIP);
        for (size_t i = 0; i < lines.size(); ++i) painter.Text(lines[i], MARGIN, MARGIN + int(i) * LINE_HEIGHT);
        for (size_t i = 0; i < buttons.size(); ++i) {
            const Button& b = buttons[i];
            painter.Fill(b.rect, BUTTON_FACE);
            painter.Frame(b.rect, i == focus ? 2 : 1, i == focus ? FOCUS_EDGE : BUTTON_EDGE);
            const auto label = Characters(b.label);
            painter.Text(label, b.rect.x + (b.rect.w - painter.Width(label)) / 2,
                         b.rect.y + (b.rect.h - CELL_HEIGHT) / 2);
        }
        painter.Show(box);
    };
    paint();

    std::optional<DrawnMessageBoxResult> result;
    const auto close = [&] { result = DrawnMessageBoxResult{EscapeAnswer(buttons), true}; };
    while (!result) {
        if (TakeCloseSignal()) {
            close();
            break;
        }
        // Polled, not waited for: while SDL waits, each event it queues wakes the waiting window
        // through a second X connection, and that wake-up can reach the server after the box is
        // destroyed, which ends the program with an X error.
        SDL_Event e;
        if (!SDL_PollEvent(&e)) {
            SDL_Delay(BOX_POLL_MS);
            continue;
        }
        switch (e.type) {
            case SDL_QUIT:
                close();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.windowID == boxId && e.window.event == SDL_WINDOWEVENT_CLOSE)
                    result = DrawnMessageBoxResult{EscapeAnswer(buttons), false};
                else if (e.window.windowID == boxId && e.window.event == SDL_WINDOWEVENT_EXPOSED)
                    paint();
                else if (e.window.windowID == parentId && e.window.event == SDL_WINDOWEVENT_CLOSE)
                    close();
                else if (e.window.windowID == parentId && e.window.event == SDL_WINDOWEVENT_EXPOSED && repaintParent)
                    repaintParent();
                break;
            case SDL_KEYDOWN:
                if (e.key.windowID != boxId) break;
                switch (e.key.keysym.sym) {
                    case SDLK_RETURN:
                    case SDLK_KP_ENTER:
                    case SDLK_SPACE:
                        result = DrawnMessageBoxResult{buttons[focus].answer, false};
                        break;
                    case SDLK_ESCAPE:
                        result = DrawnMessageBoxResult{EscapeAnswer(buttons), false};
                        break;
                    case SDLK_LEFT:
                        focus = (focus + buttons.size() - 1) % buttons.size();
                        paint();
                        break;
                    case SDLK_RIGHT:
                    case SDLK_TAB:
                        focus = (focus + 1) % buttons.size();
                        paint();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.windowID != boxId || e.button.button != SDL_BUTTON_LEFT) break;
                for (const Button& b : buttons) {
                    const SDL_Point p{e.button.x, e.button.y};
                    if (SDL_PointInRect(&p, &b.rect)) result = DrawnMessageBoxResult{b.answer, false};
                }
                break;
            default:
                break;
        }
    }
    SDL_DestroyWindow(box);
    if (parent) GiveFocusBack(parent);
    return result;
}

}  // namespace platform
