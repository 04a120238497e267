/*
 * Supplies a CipherKey either from constants in the program or from the text of a key file, and
 * writes one back out as such text. The parser cuts the text into lines, splits each at its first
 * '=' and checks every value before marking that field as present; a key is returned only when all
 * the fields were seen. Whatever FormatCipherKeyFile writes for a key that meets those checks,
 * ParseCipherKeyFile reads back to the same key.
 */
#include "scenario/cipher_key.h"

#include <algorithm>
#include <cstdio>

namespace {

// Generated once; the table passes its own check and hides a 12-character key.
constexpr char ALPHABET[] = "CM9NA0SF65R8PIZY7TJ4DOLEKV3GWQB1UXH2";
// The adjacent rows join into one string of 32 times 64 characters, the 2048 that
// CipherKey::TABLE_SIZE asks for. BuiltInCipherKey copies it without the parser's checks, so an
// edit must keep the length and the character set by hand.
constexpr char TABLE[] =
    "4BJQSOEK3T6ASUM3Q14DR2XPLSLC5O6KD7CI5L6L337J6UT0SKH3W0697614IKP9"
    "2M59RZF282VNK6YF7O5624S98X2N8NVLUHB122VU3AA321EAGAIFU81L1UKO7OZP"
    "E0NNGNQTT718AY8UN2X66W1ALVMZA7WMW7JR5U0EEZYBRQIUZHLNMAIYTLWF714I"
    "WYHINBYAKWO0B40BR29SXRMO3XXJNVGCHQH0VO8KLUBLMWNCYWUW4I889MYRIEE8"
    "ZT67H1I9O8HC92BW7N0398ZSBJAETEZNC23F7TOT1I01WIPSLB6BCYVJNDFA33FR"
    "XP9HPEQO6AI1ZJICB6J2EGQ21QZ5CM14VC7GJEPU5PG2EQYE7Z1UG2S6D6E54H3E"
    "6G2CN92UTEL9F8QP5TU6T3732P4MW0VOTLQX9NH87FGMMMN24QPQRZK079ZO5U9Z"
    "8K2WDKGMWWKRVINXUMV4KNNVVF6JY92F54SBFNG92CV6EO9U8YXOTOAAKPZTAZ9T"
    "P4X7HLQ19KE0ECWY9R90G3DTND6NTJ1PLXQ8D7MJUK73ZV3O97HQL52XOEUOQXL4"
    "VTORJXGI2CYA6QLQZ30LAU5HH3LXNF8O4OTWZ33OU882CGZJGNAHKKXZNUG81741"
    "DR73JFDBEAHOI1NM66CZDAILSK9EJTU1PJHLGW14TX6J4ZVJ8UZPY6EUTISWDZO8"
    "7RZ8UM7DBWMG6BHBK0L17M8O39H0FY2Y0DYRDP1LXGVCWBIO169ZDC6YQB6MMJWU"
    "FOJM75J6N0TB9G2ZLKNS25BXPRIW8NFX21VIAOJDZXTUBB281HODQ6J6WLCZG2HL"
    "Q1ZA7HSQ0P1BRFZV57ES75OOWI819GMZCVCAVXCUPU7QWU61NEVQCPK2NWB29XZ6"
    "K9C8R711EFTTQDFV88H254YCJ0LDK742PZNRRUYP6D1KPY6T2DGDMRLYAKSQHDA1"
    "IP9P6K4GW19U32UROM5FLSWE8S5K82WW3A3P4VP6BUD43DKYBQO2XN7E3JCOEOIS"
    "9VQB8XQO9WWX6AEY0PFIM5L1HO8X0MD8OTKS5ZF1N79RX8ER7ABDZTTEFATOVCH6"
    "SZYYWH4QIASOMDMI9LNFAMLSZH08QWWFTYYG1HUAH4G345F819CZDUL857WIA8OA"
    "6AH4ZPCSZJNUAU0QR6VT0B91AO8LRAT373WHJ7GK16Y6WUGWHOZJ4M16ONJV6P11"
    "O76J7RYMDJP77X6W58M2SBGKEVXBIVZ7YAWQ6SCKZPSCS68EOM7RP660ZDT930JB"
    "4TWR0BDV6DS3FLQNBE6IZERJ09FQNA9TJSG5TKNH5T17H3LGGMKVG637YVW5X2LG"
    "5Q90G2KJ9YGLB1MH8UATZED6114A2PT3SHZRAN78TUTZWZGX86MUCGOPKRHPSJWB"
    "G4DUNZ1PYYX62O1Y5EFD61XZ09CBHVQVTBQLF4D9KTNE5D447L2058EO2IN1WOSG"
    "LCMGT0C6GDV1RGY8J8RZ5YKE8E6ZMR19BKSOUF8RQP2ULKV087PWM39SLW80YZEC"
    "WZE22HLSJCMEEKER180ZCMVG5KS0V9G78JMRCVFKIE9IQ1WM9KGFYJJRFBY9XD8T"
    "DVTGW5JSN7AVYDLTQKF1KWOVJ32WCOI35X4RUTJBF96RYGVBDMLI6ETKVSYDLAZG"
    "WU6P28KDRFKFF1DWM2G5GGMBH3KCL4NNK62OFY8VP7167KMYWZF0FRXDK0AFBW0V"
    "1UGPF31O1TN4R8TY1IBP61HI6VP4A87CD4K3AREBYMHYKTDQO63HXPJMXAYYXK8E"
    "CJ728SH5WOV6FNTKNBKQP8OEFTDNNQ813VRFFIY5UVRI1936K3407B916ZHMVN3G"
    "M5GZ8G3V9ET2UZG1RCAQYESLZ68WEM1CWL8Y9ONVXCDKHI5H2R2QEM2618ESEGCT"
    "WS5FXJUW3Z1N785M322THNWVFFWN1W5LKDNSAMJBPETGI4C1J8Q7B3NX8FV9ASZB"
    "TXNLC3G1WPPABM5CFQ8KLNNOCE4X9YWRC0PGH5OMNWVEKIW15FMNFCEQ2V7RN1CG"
;
constexpr uint8_t MARKER[16] = {0xd3, 0x1c, 0xbe, 0x4c, 0x24, 0x92, 0x5e, 0x1b, 0x83, 0x6a, 0xbd, 0x17, 0xe4, 0xc9, 0x32, 0x1d};
constexpr uint8_t MASK = 0xb1;

// Takes both cases of letter; -1 marks any other character, which no real digit can yield.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseHexBytes(std::string_view text, uint8_t* out, size_t count) {
    // Demanding the exact length first keeps both indices below inside the text and refuses
    // surplus digits.
    if (text.size() != 2 * count) return false;
    for (size_t i = 0; i < count; ++i) {
        const int hi = HexDigit(text[2 * i]), lo = HexDigit(text[2 * i + 1]);
        // A bad digit can leave the earlier bytes already written to out. The parser then drops
        // its whole key, so no half-filled marker reaches a caller.
        if (hi < 0 || lo < 0) return false;
        // The first digit is the high half: "3f" gives 3 and 15, so 3 * 16 + 15 = 63.
        out[i] = uint8_t(hi << 4 | lo);
    }
    return true;
}

bool IsAlphabetChar(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); }

// Returns a view into the same text, so it lives no longer than that text. The '\r' is stripped at
// the end only, which lets files with Windows line ends parse after the split at '\n'.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

}  // namespace

const CipherKey& BuiltInCipherKey() {
    // Built on the first call, once even when threads race for it, and the reference stays good
    // until the program's static objects are destroyed.
    static const CipherKey key = [] {
        CipherKey k;
        k.table = TABLE;
        k.alphabet = ALPHABET;
        std::copy(std::begin(MARKER), std::end(MARKER), k.marker.begin());
        k.mask = MASK;
        return k;
    }();
    return key;
}

std::optional<CipherKey> ParseCipherKeyFile(std::string_view text, std::string* error) {
    auto fail = [error](const char* why) -> std::optional<CipherKey> {
        // The reason is optional: a caller may pass null and learn of the failure from the empty
        // result alone.
        if (error) *error = why;
        return std::nullopt;
    };
    CipherKey key;
    bool haveTable = false, haveAlphabet = false, haveMarker = false, haveMask = false;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        // A last line without '\n' gives npos: the whole rest was taken as the line, and the empty
        // view set here ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) return fail("a line without '='");
        // Spaces around the '=' are allowed. A second '=' stays in the value, where the checks of
        // each field refuse it.
        const std::string_view name = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
        if (name == "table") {
            if (value.size() != CipherKey::TABLE_SIZE || !std::all_of(value.begin(), value.end(), IsAlphabetChar))
                return fail("the table must be 2048 digits and upper-case letters");
            key.table = value;
            haveTable = true;
        } else if (name == "alphabet") {
            // Sorting turns "each character once" into one comparison: with two A's and no B the
            // sorted text holds "AAC" where "ABC" is due. Lower-case letters fail as well.
            std::string sorted(value);
            std::sort(sorted.begin(), sorted.end());
            if (sorted != "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")
                return fail("the alphabet must hold each digit and upper-case letter once");
            key.alphabet = value;
            haveAlphabet = true;
        } else if (name == "marker") {
            if (!ParseHexBytes(value, key.marker.data(), key.marker.size())) return fail("the marker must be 32 hex digits");
            haveMarker = true;
        } else if (name == "mask") {
            if (!ParseHexBytes(value, &key.mask, 1)) return fail("the mask must be 2 hex digits");
            haveMask = true;
        } else {
            return fail("an unknown field");
        }
    }
    // Fields may come in any order, and a repeated one replaces the earlier value; only a field
    // that never came is refused here.
    if (!haveTable || !haveAlphabet || !haveMarker || !haveMask) return fail("table, alphabet, marker and mask are all needed");
    return key;
}

std::string FormatCipherKeyFile(const CipherKey& key) {
    std::string out = "table=" + key.table + "\nalphabet=" + key.alphabet + "\nmarker=";
    // Room for two digits and the closing zero that snprintf writes.
    char hex[3];
    for (uint8_t b : key.marker) {
        std::snprintf(hex, sizeof hex, "%02x", b);
        out += hex;
    }
    std::snprintf(hex, sizeof hex, "%02x", key.mask);
    out += "\nmask=";
    out += hex;
    out += "\n";
    return out;
}
