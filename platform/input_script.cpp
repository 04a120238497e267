/*
 * Turns script text into a list of timed host events. ParseInputScript splits each line into
 * words, reads the time and the verb, and pushes one to three events for it; Number and KeyCodeOf
 * turn the arguments into values. The pointer position carries over from line to line, so a click
 * without coordinates lands where the pointer was last put. The first bad line ends the parsing,
 * and a script that parses to its end is sorted by time.
 */
#include "platform/input_script.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

namespace platform {
namespace {

// How long a scripted click or key press is held.
constexpr uint32_t PRESS_MS = 30;

// The whole string must be a number, so "12x" is refused while "-120" passes. The bound of a
// million either way keeps the value within int and also refuses what strtol returns on overflow.
std::optional<int> Number(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || v < -1000000 || v > 1000000) return std::nullopt;
    return int(v);
}

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return s;
}

}  // namespace

std::optional<int> KeyCodeOf(const std::string& rawName) {
    static const std::map<std::string, int> names = {
        {"BACK", 0x08},    {"TAB", 0x09},   {"RETURN", 0x0D}, {"ENTER", 0x0D}, {"SHIFT", 0x10},
        {"CONTROL", 0x11}, {"CTRL", 0x11},  {"ALT", 0x12},    {"ESCAPE", 0x1B}, {"ESC", 0x1B},
        {"SPACE", 0x20},   {"PRIOR", 0x21}, {"PAGEUP", 0x21}, {"NEXT", 0x22},  {"PAGEDOWN", 0x22},
        {"END", 0x23},     {"HOME", 0x24},  {"LEFT", 0x25},   {"UP", 0x26},    {"RIGHT", 0x27},
        {"DOWN", 0x28},    {"INSERT", 0x2D}, {"DELETE", 0x2E},
    };
    const std::string name = Upper(rawName);
    if (auto it = names.find(name); it != names.end()) return it->second;
    // Single characters are tried before decimal codes, so "7" is the digit key 0x37; code 7 has
    // to be written "07".
    if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'))) return name[0];
    if (name.size() >= 2 && name[0] == 'F') {
        auto n = Number(name.substr(1));
        // F1 gives 0x70 and F24 gives 0x87; a lone "F" was already taken as the letter above.
        if (n && *n >= 1 && *n <= 24) return 0x70 + *n - 1;
    }
    if (auto n = Number(name); n && *n > 0 && *n < 256) return *n;
    return std::nullopt;
}

InputScript ParseInputScript(const std::string& text) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    int cx = 400, cy = 300;  // where the pointer was last put
    while (std::getline(lines, line)) {
        ++number;
        // Keeps the '\r' of a CRLF file out of the error text; the word splitting would skip it
        // anyway.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty() || w[0][0] == '#') continue;
        auto fail = [&] { script.error = "line " + std::to_string(number) + ": " + line; };
        auto at = Number(w[0]);
        // The comma records the bad line in script.error first, then returns script with the
        // events gathered so far.
        if (!at || *at < 0 || w.size() < 2) return fail(), script;
        const uint32_t t = uint32_t(*at);
        const std::string verb = Upper(w[1]);
        auto push = [&](uint32_t when, EventType type, int value, int x, int y) {
            HostEvent e;
            e.type = type;
            e.value = value;
            e.x = x;
            e.y = y;
            script.events.push_back({when, e});
        };
        // Reads optional coordinates from word `from` on: none keeps the last position, exactly
        // two replace it, any other count fails. cx and cy change only when both numbers parse.
        auto point = [&](size_t from) -> bool {
            if (w.size() == from) return true;
            if (w.size() != from + 2) return false;
            auto x = Number(w[from]), y = Number(w[from + 1]);
            if (!x || !y) return false;
            cx = *x;
            cy = *y;
            return true;
        };
        if (verb == "CLICK" || verb == "RCLICK" || verb == "MCLICK") {
            if (!point(2)) return fail(), script;
            const int button = verb == "CLICK" ? 1 : verb == "RCLICK" ? 2 : 4;
            // The move goes first, so the pointer is at the spot before the button goes down. "500
            // click" gives a move and a press at 500 and the release at 530.
            push(t, EventType::MouseMove, 0, cx, cy);
            push(t, EventType::ButtonDown, button, cx, cy);
            push(t + PRESS_MS, EventType::ButtonUp, button, cx, cy);
        } else if (verb == "DOWN" || verb == "UP") {
            if (!point(2)) return fail(), script;
            push(t, verb == "DOWN" ? EventType::ButtonDown : EventType::ButtonUp, 1, cx, cy);
        } else if (verb == "MOVE") {
            // point alone would accept a line without coordinates, which a move must have, so the
            // word count is checked first.
            if (w.size() != 4 || !point(2)) return fail(), script;
            push(t, EventType::MouseMove, 0, cx, cy);
        } else if (verb == "KEY" || verb == "KEYDOWN" || verb == "KEYUP") {
            auto vk = w.size() == 3 ? KeyCodeOf(w[2]) : std::nullopt;
            if (!vk) return fail(), script;
            if (verb != "KEYUP") push(t, EventType::KeyDown, *vk, cx, cy);
            if (verb != "KEYDOWN") push(verb == "KEY" ? t + PRESS_MS : t, EventType::KeyUp, *vk, cx, cy);
        } else if (verb == "WHEEL") {
            auto d = w.size() == 3 ? Number(w[2]) : std::nullopt;
            if (!d) return fail(), script;
            push(t, EventType::Wheel, *d, cx, cy);
        } else if (verb == "CLOSE" && w.size() == 2) {
            push(t, EventType::Close, 0, 0, 0);
        } else if (verb == "ACTIVATE" || verb == "DEACTIVATE") {
            if (w.size() != 2) return fail(), script;
            push(t, EventType::AppActivate, verb == "ACTIVATE", 0, 0);
            if (verb == "ACTIVATE") push(t, EventType::WindowActivate, 1, 0, 0);
        } else if (verb == "COMMAND") {
            auto id = w.size() == 3 ? Number(w[2]) : std::nullopt;
            if (!id) return fail(), script;
            push(t, EventType::Command, *id, 0, 0);
        } else {
            return fail(), script;
        }
    }
    // A release is stamped later than its line, so times can cross: a click at 500 releases at
    // 530, after a key line at 510. The sort must be stable to keep a click's move before its
    // press at the same time.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const TimedEvent& a, const TimedEvent& b) { return a.atMs < b.atMs; });
    return script;
}

}  // namespace platform
