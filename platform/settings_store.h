#pragma once
// Per-user settings in place of the registry: one small text file per key
// path under $XDG_CONFIG_HOME/tessaramune/, holding typed values. A key exists
// only where an installer created it; reading and writing never create one.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class SettingsStatus { Ok, Missing, Error };

class SettingsKey {
public:
    // The key at a Windows-style key path ("SOFTWARE\\Maker\\Game"); Missing
    // when no installer created it, Error when it cannot be read.
    static SettingsStatus Open(const std::string& keyPath, std::optional<SettingsKey>& key);
    // Creates the key (empty) when it does not exist, as an installer would.
    static bool Create(const std::string& keyPath);
    // The folder the store lives in, and the file of one key path.
    static std::string StoreFolder();
    static std::string FileOf(const std::string& keyPath);

    // A string value of at most maxBytes - 1 bytes (a longer one is an Error, as a too-small buffer is).
    SettingsStatus ReadString(const std::string& name, std::string& out, size_t maxBytes) const;
    // A binary value of at most maxBytes bytes.
    SettingsStatus ReadBinary(const std::string& name, std::vector<uint8_t>& out, size_t maxBytes) const;
    void SetString(const std::string& name, const std::string& value);
    void SetBinary(const std::string& name, const std::vector<uint8_t>& value);
    // Writes the key back through a temporary file and a rename; false on failure.
    bool Commit() const;

private:
    struct Value {
        bool binary = false;
        std::string bytes;
    };
    explicit SettingsKey(std::string file) : m_file(std::move(file)) {}
    bool Parse(const std::string& text);

    std::string m_file;
    std::map<std::string, Value> m_values;  // names folded to lower case
};

}  // namespace platform
