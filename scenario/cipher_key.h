#pragma once
// The scenario descrambler's constants: the key table, the alphabet, the marker
// and its mask. The built-in values are the default; a key file named by the
// configuration can replace them, and the scenario compiler must use the same.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct CipherKey {
    static constexpr size_t TABLE_SIZE = 2048;
    static constexpr size_t ALPHABET_SIZE = 36;
    static constexpr size_t MARKER_SIZE = 16;

    std::string table;     // 2048 characters of the alphabet
    std::string alphabet;  // the 36 digits and upper-case letters in our own order
    std::array<uint8_t, MARKER_SIZE> marker{};
    uint8_t mask = 0;
};

const CipherKey& BuiltInCipherKey();

// A key file: lines "table=...", "alphabet=...", "marker=<32 hex digits>",
// "mask=<2 hex digits>"; blank lines and lines starting with '#' are skipped.
// Nullopt (with the reason in *error) when a field is missing or malformed.
std::optional<CipherKey> ParseCipherKeyFile(std::string_view text, std::string* error);
std::string FormatCipherKeyFile(const CipherKey& key);
