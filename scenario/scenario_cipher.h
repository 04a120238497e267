#pragma once
// Descrambles enciphered scenario files: a file whose last 16 bytes (each
// flipped by the mask) equal the marker is XORed block by block with a key that
// is built from hidden characters of the key table.
#include "scenario/cipher_key.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CScenarioCipher {
public:
    static constexpr size_t MIN_ENCIPHERED_SIZE = 12 + CipherKey::MARKER_SIZE;

    CScenarioCipher();
    virtual ~CScenarioCipher();

    // Replaces the constants; the key table is checked again on next use.
    void SetKey(CipherKey key);
    const CipherKey& Key() const { return m_key; }
    // Reads a key file (a Linux path); false leaves the current key.
    bool LoadKeyFile(const std::string& path, std::string* error);

    // Whether data carries the marker (shorter files are always plain).
    bool HasMarker(const uint8_t* data, size_t size) const;
    // True when the data may be used: plain, or descrambled in place (all but
    // the marker). False refuses the scenario.
    bool Decode(std::string_view name, uint8_t* data, size_t size);
    // The writer's side: XORs the data and appends the flipped marker.
    std::vector<uint8_t> Encipher(std::vector<uint8_t> data) const;

    char IndexToChar(int index) const;
    int CharToIndex(char c) const;
    static uint32_t ParseHex(std::string_view text, int count);
    std::string MakeBlockKey(uint32_t block, const std::string& key) const;
    // The key, or empty when its length is outside 1..16.
    std::string ExtractKey() const;
    bool CheckKeyTable() const;
    void XorData(uint8_t* data, size_t size, const std::string& key) const;
    struct Sums {
        uint8_t sum8 = 0;
        uint16_t sum16 = 0;
        uint32_t sum32 = 0;
    };
    Sums SumTable() const;
    // The character hidden in pair k of the key table.
    char HiddenChar(size_t pair) const;

    // Pairs of the key table that carry the key length, check string and key.
    static constexpr size_t LENGTH_PAIR = 256;
    static constexpr size_t CHECK_PAIR = 258;
    static constexpr size_t CHECK_LENGTH = 14;
    static constexpr size_t KEY_PAIR = 272;
    static constexpr size_t MAX_KEY_LENGTH = 16;

private:
    void BuildInverse();

    CipherKey m_key;
    int8_t m_inverse[256] = {};
    uint8_t m_bKeyTableChecked = 0;
};

extern CScenarioCipher theScenarioCipher;
