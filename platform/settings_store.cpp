/*
 * Keeps named values in one text file per key path, each line holding an encoded name, a type and
 * encoded bytes. Open reads and parses a file into a map, the setters change only that map, and
 * Commit writes the whole map back. Key paths and value names are folded to lower case on every
 * way in, so lookups ignore ASCII case. Create has to have made the file before Open can succeed,
 * and changes that are not committed are lost with the object.
 */
#include "platform/settings_store.h"

#include "platform/files/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {
namespace {

constexpr uint64_t MAX_KEY_FILE = 1 << 20;

// Folds ASCII letters only, independent of the locale; bytes of multi-byte characters pass
// unchanged, so names differing in the case of such letters stay distinct.
std::string Fold(const std::string& name) {
    std::string out = name;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    return out;
}

// The characters '%', '=', ':', '/' and the newline must stay out of this set: the first marks an
// escape, and the others would split a line or a path.
bool IsSafeChar(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == ' ';
}

// Percent-encodes every byte outside a small safe set, so a name from a setup
// file can neither leave the store's folder nor break the line format.
std::string Encode(const std::string& raw) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : raw) {
        if (IsSafeChar(c)) {
            out += char(c);
        } else {
            out += '%';
            // The high half of the byte comes first: a backslash, 0x5C, becomes %5C, which Decode
            // turns back as 5 * 16 + 12 = 92.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::string> Decode(const std::string& enc) {
    std::string out;
    for (size_t i = 0; i < enc.size(); ++i) {
        if (enc[i] != '%') {
            out += enc[i];
            continue;
        }
        // Both digits must be present, so "%5" at the end is refused, while in "%5C" the last
        // digit sits at i + 2 = 2, below the size of 3.
        if (i + 2 >= enc.size()) return std::nullopt;
        const int hi = HexDigit(enc[i + 1]), lo = HexDigit(enc[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += char(hi * 16 + lo);
        i += 2;
    }
    return out;
}

// Creates each parent in turn, as mkdir makes one level only: "/a/b" gives "/a" and then "/a/b".
// Starting at 1 skips the leading slash, and folders that already exist are accepted.
bool MakeFolders(const std::string& path) {
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at == path.size() || path[at] == '/') {
            const std::string part = path.substr(0, at);
            if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        }
    }
    return true;
}

}  // namespace

std::string SettingsKey::StoreFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    // A relative path is ignored, since the store would otherwise move with the current folder.
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && home[0] == '/' ? home : "/tmp") + "/.config";
    }
    return base + "/tessaramune";
}

std::string SettingsKey::FileOf(const std::string& keyPath) {
    // Key paths are matched without regard to case, as registry keys are.
    return StoreFolder() + "/" + Encode(Fold(keyPath)) + ".key";
}

SettingsStatus SettingsKey::Open(const std::string& keyPath, std::optional<SettingsKey>& key) {
    key.reset();
    const std::string file = FileOf(keyPath);
    struct stat st {};
    // Only a file that does not exist counts as Missing; a denied folder, for example, is an
    // Error, so callers can tell the two apart.
    if (stat(file.c_str(), &st) != 0) return errno == ENOENT ? SettingsStatus::Missing : SettingsStatus::Error;
    auto bytes = ReadWholeFile(file, MAX_KEY_FILE);
    if (!bytes) return SettingsStatus::Error;
    SettingsKey k(file);
    // Parsing fills a local key, so a malformed file leaves the caller's key empty rather than
    // half filled.
    if (!k.Parse(std::string(bytes->begin(), bytes->end()))) return SettingsStatus::Error;
    key = std::move(k);
    return SettingsStatus::Ok;
}

bool SettingsKey::Create(const std::string& keyPath) {
    const std::string folder = StoreFolder();
    if (!MakeFolders(folder)) return false;
    const std::string file = FileOf(keyPath);
    struct stat st {};
    // An existing file is left untouched, so calling this again does not erase stored values.
    if (stat(file.c_str(), &st) == 0) return S_ISREG(st.st_mode);
    return SettingsKey(file).Commit();
}

bool SettingsKey::Parse(const std::string& text) {
    size_t at = 0;
    while (at < text.size()) {
        size_t eol = text.find('\n', at);
        if (eol == std::string::npos) eol = text.size();
        const std::string line = text.substr(at, eol - at);
        at = eol + 1;
        if (line.empty() || line[0] == '#') continue;
        const size_t eq = line.find('=');
        // Only the first colon after the '=' separates type from value, so a later raw colon
        // belongs to the value.
        const size_t colon = eq == std::string::npos ? eq : line.find(':', eq);
        if (eq == std::string::npos || colon == std::string::npos) return false;
        auto name = Decode(line.substr(0, eq));
        const std::string type = line.substr(eq + 1, colon - eq - 1);
        auto bytes = Decode(line.substr(colon + 1));
        if (!name || !bytes || (type != "str" && type != "bin")) return false;
        // When a name occurs twice, also in different case, the later line wins.
        m_values[Fold(*name)] = Value{type == "bin", *bytes};
    }
    return true;
}

SettingsStatus SettingsKey::ReadString(const std::string& name, std::string& out, size_t maxBytes) const {
    out.clear();
    auto it = m_values.find(Fold(name));
    if (it == m_values.end()) return SettingsStatus::Missing;
    std::string value = it->second.bytes;
    // A stored terminator ends the string, as it would in a caller's buffer.
    const size_t nul = value.find('\0');
    if (nul != std::string::npos) value.resize(nul);
    // One byte is kept for a terminator: a limit of 8 takes up to 7 characters. Zero is tested
    // first because 0 - 1 would wrap to a huge size.
    if (maxBytes == 0 || value.size() > maxBytes - 1) return SettingsStatus::Error;
    out = value;
    return SettingsStatus::Ok;
}

SettingsStatus SettingsKey::ReadBinary(const std::string& name, std::vector<uint8_t>& out, size_t maxBytes) const {
    out.clear();
    auto it = m_values.find(Fold(name));
    if (it == m_values.end()) return SettingsStatus::Missing;
    if (it->second.bytes.size() > maxBytes) return SettingsStatus::Error;
    out.assign(it->second.bytes.begin(), it->second.bytes.end());
    return SettingsStatus::Ok;
}

void SettingsKey::SetString(const std::string& name, const std::string& value) {
    m_values[Fold(name)] = Value{false, value};
}

void SettingsKey::SetBinary(const std::string& name, const std::vector<uint8_t>& value) {
    m_values[Fold(name)] = Value{true, std::string(value.begin(), value.end())};
}

// Needs the store folder to exist already. Readers see either the old file or the complete new
// one, because the text goes to a temporary file beside it and the rename then replaces it in one
// step.
bool SettingsKey::Commit() const {
    std::string text = "# Tessaramune settings\n";
    for (const auto& [name, value] : m_values)
        text += Encode(name) + "=" + (value.binary ? "bin" : "str") + ":" + Encode(value.bytes) + "\n";
    const std::string temp = m_file + ".tmp" + std::to_string(getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    size_t done = 0;
    bool ok = true;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        // A write may take only part of the text, so the loop goes on from where it stopped.
        done += size_t(n);
    }
    // The data is flushed before the rename, so that the new name does not point to unwritten
    // contents after a power loss. Both calls stand before "&& ok" so that they run even after a
    // failed write.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.c_str(), m_file.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace platform
