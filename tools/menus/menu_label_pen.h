#pragma once
// Button labels for the menu pictures, written with the Japanese face the
// game's text uses. Without that face installed nothing is written, so the
// pictures still come out as plain panels.
#include <cstdint>
#include <string_view>

namespace platform {
class FontFace;
}

namespace tools {

struct MenuBox;
struct MenuCanvas;

class MenuLabelPen {
public:
    MenuLabelPen();
    bool HasFace() const { return m_face != nullptr; }
    enum Align { CENTRE, LEFT };
    // Writes the label inside box, as large as fits up to a button's text size,
    // in black or white, whichever stands out from the panel's colour; large
    // white characters get a black shadow. A dimmed label (a disabled look)
    // is grey and flat, so the button reads as out of use.
    void Write(MenuCanvas& canvas, const MenuBox& box, std::string_view utf8, uint32_t panel,
               Align align = CENTRE, bool dimmed = false) const;

private:
    const platform::FontFace* m_face;
};

}  // namespace tools
