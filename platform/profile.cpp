/*
 * Looks up one value in bracketed-section setup text by scanning it line by line, without building
 * a table. ReadProfileString loads the file and passes its bytes to ReadProfileStringFrom, which
 * does the parsing on views into that text. Found values and defaults alike leave through Cut, so
 * both obey the caller's size.
 */
#include "platform/profile.h"

#include "platform/files/file.h"

#include <string_view>

namespace platform {
namespace {

constexpr uint64_t MAX_PROFILE_BYTES = 1 << 20;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = char(x - 32);
        if (y >= 'a' && y <= 'z') y = char(y - 32);
        if (x != y) return false;
    }
    return true;
}

std::string Cut(std::string_view value, size_t size) {
    // Size 0 must leave here, since size - 1 would wrap around below. With size 4, "hello" becomes
    // "hel".
    if (size == 0) return {};
    if (value.size() > size - 1) value = value.substr(0, size - 1);
    return std::string(value);
}

}  // namespace

std::string ReadProfileStringFrom(const std::string& text, const std::string& section, const std::string& key,
                                  const std::string& defaultValue, size_t size) {
    std::string_view rest(text);
    bool inSection = false;
    while (!rest.empty()) {
        const size_t eol = rest.find('\n');
        std::string_view line = Trim(rest.substr(0, eol));
        rest = eol == std::string_view::npos ? std::string_view() : rest.substr(eol + 1);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            // A header without a closing bracket is skipped and the current section stays in
            // force.
            if (close == std::string_view::npos) continue;
            inSection = EqualNoCase(Trim(line.substr(1, close - 1)), section);
            continue;
        }
        if (!inSection) continue;
        const size_t eq = line.find('=');
        // Splitting at the first '=' lets a value hold more of them: "a=b=c" gives key "a" and
        // value "b=c".
        if (eq == std::string_view::npos || !EqualNoCase(Trim(line.substr(0, eq)), key)) continue;
        std::string_view value = Trim(line.substr(eq + 1));
        // The length check keeps a lone quote from counting as both ends of a pair. Blanks inside
        // the quotes survive.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        // The first match wins, even when its value is empty.
        return Cut(value, size);
    }
    return Cut(defaultValue, size);
}

std::string ReadProfileString(const std::string& path, const std::string& section, const std::string& key,
                              const std::string& defaultValue, size_t size) {
    auto bytes = ReadWholeFile(path, MAX_PROFILE_BYTES);
    if (!bytes) return Cut(defaultValue, size);
    return ReadProfileStringFrom(std::string(bytes->begin(), bytes->end()), section, key, defaultValue, size);
}

}  // namespace platform
