#include "graphics/text_advance.h"

#include "core/game_app.h"
#include "graphics/font.h"
#include "platform/sjis.h"

int SjisCharBytes(std::string_view text, size_t i) {
    if (i + 1 >= text.size() || !platform::IsSjisLeadByte(uint8_t(text[i]))) return 1;
    const auto trail = uint8_t(text[i + 1]);
    return trail != 0 && platform::IsSjisTrailByte(trail) ? 2 : 1;
}

uint16_t SjisCharCode(std::string_view text, size_t i, int n) {
    return n == 2 ? uint16_t(uint8_t(text[i]) << 8 | uint8_t(text[i + 1])) : uint8_t(text[i]);
}

int32_t GetCharAdvance(const CFont* font, const char* text, int32_t byteCount, int32_t size) {
    // Widened to 64 bits so the product cannot overflow; halving comes last, so 3 bytes at size 15
    // give 45 / 2 = 22.
    const int32_t fixed = int32_t(int64_t(byteCount) * size / 2);
    if (theLanguage == 0 || theLanguage == 2 || theLanguage == 3) return fixed;
    if (theLanguage != 1) return 0;
    if (theFixedAdvance != 0 || !text) return fixed;
    if (!font || byteCount <= 0) return 0;
    const std::string_view s(text, size_t(byteCount));
    int32_t width = 0;
    for (size_t i = 0; i < s.size();) {
        const int n = SjisCharBytes(s, i);
        width += font->MeasureChar(SjisCharCode(s, i, n));
        i += size_t(n);
    }
    return width;
}
