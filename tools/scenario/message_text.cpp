#include "tools/scenario/message_text.h"

#include "core/message_codes.h"
#include "core/text_code_table.h"
#include "platform/sjis.h"

#include <charconv>
#include <cstdint>
#include <vector>

namespace tools {

namespace {

// Strips outer spaces, then takes an optional minus and an optional 0x prefix, so " -0x10 " gives
// -16. The digits must reach the end of the string: "12a", a lone "0x", an empty string and a
// number too large for long long all give nullopt. Range checks are left to the callers.
std::optional<long long> ParseInt(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    bool negative = false;
    if (!s.empty() && s.front() == '-') {
        negative = true;
        s.remove_prefix(1);
    }
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    long long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return std::nullopt;
    return negative ? -v : v;
}

// Returns one piece more than there are commas, so an empty string gives one empty piece and
// "1,,2" gives three. Empty pieces are kept, which lets callers check the count first and have
// ParseInt refuse the gap. The pieces are views into the caller's text.
std::vector<std::string_view> SplitArgs(std::string_view s) {
    std::vector<std::string_view> out;
    while (true) {
        const size_t comma = s.find(',');
        out.push_back(s.substr(0, comma));
        if (comma == std::string_view::npos) return out;
        s.remove_prefix(comma + 1);
    }
}

// Lowest byte first: 0x01020304 is written as 04 03 02 01. The u32 lambda in DecodeMessage reads
// the same order.
void AppendU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char(v >> (8 * i)));
}

// Appends one UTF-8 text piece as run bytes.
void AppendRunText(std::string& out, std::string_view utf8) {
    size_t i = 0;
    while (i < utf8.size()) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            // An ASCII character takes two bytes, the marker and itself, because a bare byte below
            // 0x80 in a run is read as an index into TextCodeTable.
            out.push_back(char(TEXT_RUN_SINGLE_BYTE));
            out.push_back(char(c));
            ++i;
            continue;
        }
        // The lead byte gives the length of the UTF-8 sequence: 0xe3 means 3 bytes. The minimum on
        // the next line stops a sequence cut off at the end of the text from carrying i past it.
        size_t n = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : 2;
        n = std::min(n, utf8.size() - i);
        const std::string sjis = platform::Utf8ToSjis(utf8.substr(i, n));
        i += n;
        // A one-byte Shift-JIS character (half-width kana) would read as a lead byte.
        if (sjis.size() == 1) {
            out.push_back(char(TEXT_RUN_SINGLE_BYTE));
            out += sjis;
            continue;
        }
        // A result of 0 means that the table has no code for this character, and its Shift-JIS
        // bytes are then written as they are. DecodeRun refuses a pair that does have a code, so
        // this preference must stay the same on both sides.
        if (sjis.size() == 2) {
            const uint8_t code = FindTextCode(uint8_t(sjis[0]), uint8_t(sjis[1]));
            if (code) {
                out.push_back(char(code));
                continue;
            }
        }
        out += sjis;
    }
}

// Takes the text between the braces and splits it at the first space into a name and operands.
// Each branch checks its operands before it appends anything, so out is unchanged when this
// returns false.
bool EncodeCode(std::string& out, std::string_view body, std::string* error) {
    const size_t space = body.find(' ');
    const std::string_view name = body.substr(0, space);
    const std::string_view rest = space == std::string_view::npos ? std::string_view() : body.substr(space + 1);
    // Returns false so that a branch can report and leave in one statement. The message quotes the
    // whole code, and a null error pointer is accepted.
    auto fail = [&](const std::string& why) {
        if (error) *error = why + " in {" + std::string(body) + "}";
        return false;
    };
    static const struct {
        const char* name;
        uint8_t code;
    } PLAIN[] = {{"indent", MSGCODE_RESET_INDENT}, {"wait", MSGCODE_WAIT},  {"page", MSGCODE_PAGE},
                 {"hide", MSGCODE_HIDE_END},       {"nl", MSGCODE_NEWLINE}, {"end", MSGCODE_LINES_END}};
    for (const auto& p : PLAIN)
        if (name == p.name) {
            // "{wait 1}" is refused here, since dropping the operand silently would hide a mistake
            // in the text.
            if (!rest.empty()) return fail("no operands allowed");
            out.push_back(char(p.code));
            return true;
        }
    auto byteArg = [&](std::string_view s, uint8_t& v) {
        auto n = ParseInt(s);
        if (!n || *n < 0 || *n > 255) return false;
        v = uint8_t(*n);
        return true;
    };
    if (name == "slot" || name == "slottext" || name == "skip" || name == "code") {
        uint8_t v;
        if (!byteArg(rest, v)) return fail("a byte is needed");
        // {code N} writes N alone, with no code byte before it, while the other three write their
        // code and then N. So {slot 7} gives two bytes and {code 7} one.
        if (name == "code") {
            out.push_back(char(v));
            return true;
        }
        out.push_back(char(name == "slot" ? MSGCODE_SLOT_INLINE : name == "slottext" ? MSGCODE_SLOT_TEXT : MSGCODE_SKIP_BYTE));
        out.push_back(char(v));
        return true;
    }
    if (name == "color") {
        auto args = SplitArgs(rest);
        uint8_t v[4];
        if (args.size() != 4) return fail("four bytes are needed");
        for (int i = 0; i < 4; ++i)
            if (!byteArg(args[size_t(i)], v[i])) return fail("four bytes are needed");
        out.push_back(char(MSGCODE_COLOR));
        out.append(reinterpret_cast<const char*>(v), 4);
        return true;
    }
    if (name == "id" || name == "face") {
        // Only {id} may leave out its number and then means 0; {face} without one fails in
        // ParseInt. The upper limit is the largest value that fits the four bytes written below.
        auto n = rest.empty() && name == "id" ? std::optional<long long>(0) : ParseInt(rest);
        if (!n || *n < 0 || *n > 0xffffffffLL) return fail("a number is needed");
        out.push_back(char(name == "id" ? MSGCODE_MESSAGE_ID : MSGCODE_FACE));
        AppendU32(out, uint32_t(*n));
        return true;
    }
    if (name == "var") {
        auto args = SplitArgs(rest);
        if (args.size() != 3) return fail("$variable,width,zero-fill are needed");
        // Spaces go first because the '$' is looked for only at the front. The '$' itself is
        // optional. With {var $300,4,1}, 300 is 0x12c, so the bytes after the code are 2c 01 04
        // 01.
        std::string_view var = args[0];
        while (!var.empty() && var.front() == ' ') var.remove_prefix(1);
        if (!var.empty() && var.front() == '$') var.remove_prefix(1);
        auto n = ParseInt(var);
        uint8_t width, zero;
        if (!n || *n < 0 || *n > 0xffff || !byteArg(args[1], width) || !byteArg(args[2], zero))
            return fail("$variable,width,zero-fill are needed");
        out.push_back(char(MSGCODE_VARIABLE));
        out.push_back(char(*n & 0xff));
        out.push_back(char(*n >> 8));
        out.push_back(char(width));
        out.push_back(char(zero));
        return true;
    }
    if (name == "voice") {
        // The length is checked after conversion, because the limit counts Shift-JIS bytes and not
        // characters. The name must stay below MSG_VOICE_NAME_BYTES, which leaves room for the
        // closing zero, and a zero inside it would end it early.
        const std::string sjis = platform::Utf8ToSjis(rest);
        if (sjis.empty() || sjis.size() >= MSG_VOICE_NAME_BYTES || sjis.find('\0') != std::string::npos)
            return fail("a voice name of 1 to 27 bytes is needed");
        out.push_back(char(MSGCODE_VOICE));
        out += sjis;
        out.push_back('\0');
        return true;
    }
    return fail("unknown code");
}

}  // namespace

std::optional<std::string> EncodeMessage(std::string_view text, std::string* error) {
    std::string out, pending;
    // Closes the text gathered so far into one run. Empty text writes nothing, so two codes in a
    // row have no empty run between them; DecodeMessage refuses such a run.
    auto flush = [&] {
        if (pending.empty()) return;
        out.push_back(char(MSGCODE_TEXT_RUN));
        AppendRunText(out, pending);
        out.push_back(char(TEXT_RUN_END));
        pending.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A backslash escapes only a brace or another backslash. Before any other character, or at
        // the end of the text, it is kept as an ordinary character.
        if (c == '\\' && i + 1 < text.size() && (text[i + 1] == '{' || text[i + 1] == '\\' || text[i + 1] == '}')) {
            pending.push_back(text[++i]);
        } else if (c == '{') {
            // The first '}' ends the code, with no escapes inside braces, so an operand can't
            // contain one.
            const size_t close = text.find('}', i);
            if (close == std::string_view::npos) {
                if (error) *error = "a '{' without '}'";
                return std::nullopt;
            }
            // The waiting text must be written before the code, or the two would change places in
            // the stream.
            flush();
            if (!EncodeCode(out, text.substr(i + 1, close - i - 1), error)) return std::nullopt;
            i = close;
        } else {
            pending.push_back(c);
        }
    }
    flush();
    return out;
}

namespace {

// A text run's bytes (without 0xFF and 0) as UTF-8, or nullopt when the
// run holds a form the encoder would not write.
std::optional<std::string> DecodeRun(std::string_view run) {
    std::string utf8;
    for (size_t i = 0; i < run.size(); ++i) {
        const uint8_t b = uint8_t(run[i]);
        if (b == TEXT_RUN_SINGLE_BYTE) {
            // The marker needs a character after it, so a run that ends on the marker is refused.
            if (i + 1 >= run.size() || run[i + 1] == 0) return std::nullopt;
            const char c = run[++i];
            if (uint8_t(c) >= 0x80) {
                // A half-width character must survive the trip to UTF-8 and back unchanged, or the
                // text would encode to other bytes.
                const std::string u = FromGameText(std::string_view(&c, 1));
                if (ToGameText(u) != std::string_view(&c, 1)) return std::nullopt;
                utf8 += u;
                continue;
            }
            // Escaped so that EncodeMessage reads these characters as text and not as the start of
            // a code.
            if (c == '{' || c == '}' || c == '\\') utf8.push_back('\\');
            utf8.push_back(c);
        } else if (b == TEXT_RUN_ESCAPE) {
            return std::nullopt;
        } else if (b < 0x80) {
            utf8 += FromGameText(std::string_view(reinterpret_cast<const char*>(TextCodeTable[b]), 2));
        } else {
            if (i + 1 >= run.size()) return std::nullopt;
            // Takes both bytes and steps over the first; the loop's own increment steps over the
            // second.
            const std::string_view pair = run.substr(i++, 2);
            // The encoder would write this pair as its one-byte code, so the two-byte spelling
            // can't be reproduced.
            if (FindTextCode(uint8_t(pair[0]), uint8_t(pair[1]))) return std::nullopt;
            const std::string u = FromGameText(pair);
            if (ToGameText(u) != pair) return std::nullopt;
            utf8 += u;
        }
    }
    return utf8;
}

}  // namespace

std::optional<std::string> DecodeMessage(std::string_view s) {
    std::string out;
    size_t i = 0;
    // i never passes s.size(), so the subtraction can't wrap round. Codes with operands ask here
    // before reading, and a stream cut off inside one gives nullopt.
    auto need = [&](size_t n) { return s.size() - i >= n; };
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k) v |= uint32_t(uint8_t(s[at + size_t(k)])) << (8 * k);
        return v;
    };
    while (i < s.size()) {
        const uint8_t code = uint8_t(s[i++]);
        switch (code) {
        case MSGCODE_RESET_INDENT: out += "{indent}"; break;
        case MSGCODE_WAIT: out += "{wait}"; break;
        case MSGCODE_PAGE: out += "{page}"; break;
        case MSGCODE_HIDE_END: out += "{hide}"; break;
        case MSGCODE_NEWLINE: out += "{nl}"; break;
        case MSGCODE_LINES_END: out += "{end}"; break;
        case MSGCODE_COLOR:
            if (!need(4)) return std::nullopt;
            out += "{color " + std::to_string(uint8_t(s[i])) + "," + std::to_string(uint8_t(s[i + 1])) + "," +
                   std::to_string(uint8_t(s[i + 2])) + "," + std::to_string(uint8_t(s[i + 3])) + "}";
            i += 4;
            break;
        case MSGCODE_SLOT_INLINE:
        case MSGCODE_SKIP_BYTE:
        case MSGCODE_SLOT_TEXT:
            if (!need(1)) return std::nullopt;
            out += std::string(code == MSGCODE_SLOT_INLINE ? "{slot " : code == MSGCODE_SKIP_BYTE ? "{skip " : "{slottext ") +
                   std::to_string(uint8_t(s[i])) + "}";
            ++i;
            break;
        case MSGCODE_MESSAGE_ID:
        case MSGCODE_FACE:
            if (!need(4)) return std::nullopt;
            out += std::string(code == MSGCODE_MESSAGE_ID ? "{id " : "{face ") + std::to_string(u32(i)) + "}";
            i += 4;
            break;
        case MSGCODE_VARIABLE:
            if (!need(4)) return std::nullopt;
            out += "{var $" + std::to_string(uint8_t(s[i]) | uint8_t(s[i + 1]) << 8) + "," + std::to_string(uint8_t(s[i + 2])) +
                   "," + std::to_string(uint8_t(s[i + 3])) + "}";
            i += 4;
            break;
        case MSGCODE_VOICE: {
            const size_t end = s.find('\0', i);
            // Mirrors the encoder's limits: the name needs its closing zero, at least one byte and
            // a length below MSG_VOICE_NAME_BYTES.
            if (end == std::string_view::npos || end == i || end - i >= MSG_VOICE_NAME_BYTES) return std::nullopt;
            const std::string_view name = s.substr(i, end - i);
            const std::string u = FromGameText(name);
            // A '}' in the name would close the braces early when the text is encoded again.
            if (ToGameText(u) != name || u.find('}') != std::string::npos) return std::nullopt;
            out += "{voice " + u + "}";
            i = end + 1;
            break;
        }
        case MSGCODE_TEXT_RUN: {
            const size_t end = s.find('\0', i);
            if (end == std::string_view::npos || end == i) return std::nullopt;
            auto run = DecodeRun(s.substr(i, end - i));
            if (!run) return std::nullopt;
            out += *run;
            i = end + 1;
            break;
        }
        default: out += "{code " + std::to_string(code) + "}"; break;
        }
    }
    std::string error;
    // Catches what the separate cases can't see. Two runs side by side holding "A" and "B" decode
    // to "AB", which encodes as a single run; the bytes differ, so the result is nullopt.
    auto again = EncodeMessage(out, &error);
    if (!again || *again != s) return std::nullopt;
    return out;
}

std::string ToGameText(std::string_view utf8) { return platform::Utf8ToSjis(utf8); }
std::string FromGameText(std::string_view sjis) { return platform::SjisToUtf8(sjis); }

}  // namespace tools
