/*
 * Recognises enciphered data by its masked marker and XORs it with a key derived from the key
 * table. Decode tests the marker, checks the table against its own sums once per key, then
 * extracts the key and runs XorData; Encipher runs the same XOR, which undoes itself. Key
 * arithmetic works on positions in the alphabet, so m_inverse has to be rebuilt whenever m_key
 * changes.
 */
#include "scenario/scenario_cipher.h"

#include "platform/files/file.h"
#include "resources/byte_reader.h"

#include <cstring>

CScenarioCipher theScenarioCipher;

CScenarioCipher::CScenarioCipher() : m_key(BuiltInCipherKey()) { BuildInverse(); }

CScenarioCipher::~CScenarioCipher() = default;

void CScenarioCipher::SetKey(CipherKey key) {
    m_key = std::move(key);
    // A check passed by the old table says nothing about the new one, so Decode must repeat it.
    m_bKeyTableChecked = 0;
    BuildInverse();
}

bool CScenarioCipher::LoadKeyFile(const std::string& path, std::string* error) {
    auto bytes = platform::ReadWholeFile(path, 1 << 20);
    if (!bytes) {
        if (error) *error = "cannot read " + path;
        return false;
    }
    auto key = ParseCipherKeyFile(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), error);
    if (!key) return false;
    // The current key is replaced only here, after both the read and the parse have succeeded.
    SetKey(std::move(*key));
    return true;
}

void CScenarioCipher::BuildInverse() {
    // Characters outside the alphabet therefore get index 0, the same as its first character.
    std::memset(m_inverse, 0, sizeof m_inverse);
    for (size_t i = 0; i < m_key.alphabet.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(m_key.alphabet[i]);
        m_inverse[c] = int8_t(i);
        if (c >= 'A' && c <= 'Z') m_inverse[c - 'A' + 'a'] = int8_t(i);
    }
}

char CScenarioCipher::IndexToChar(int index) const {
    const int n = int(CipherKey::ALPHABET_SIZE);
    // The second modulo brings negative indexes into range: -1 becomes n - 1, the last character.
    return m_key.alphabet[size_t(((index % n) + n) % n)];
}

int CScenarioCipher::CharToIndex(char c) const { return m_inverse[static_cast<unsigned char>(c)]; }

uint32_t CScenarioCipher::ParseHex(std::string_view text, int count) {
    // A count below 1 means the whole text. Parsing stops at the first character that is no letter
    // or digit; letters beyond F count on, so "1G" gives 16 + 16 = 32.
    const size_t n = count < 1 ? text.size() : std::min(text.size(), size_t(count));
    uint32_t value = 0;
    for (size_t i = 0; i < n; ++i) {
        const char c = text[i];
        uint32_t digit;
        if (c >= '0' && c <= '9') digit = uint32_t(c - '0');
        else if (c >= 'A' && c <= 'Z') digit = uint32_t(c - 'A' + 10);
        else if (c >= 'a' && c <= 'z') digit = uint32_t(c - 'a' + 10);
        else break;
        value = value * 16 + digit;
    }
    return value;
}

char CScenarioCipher::HiddenChar(size_t pair) const {
    // Partners half a table apart hide one character as the difference of their indexes: 5 in the
    // first half and 8 in the second give character 3. The pair must lie below half the table
    // size.
    return IndexToChar(CharToIndex(m_key.table[CipherKey::TABLE_SIZE / 2 + pair]) - CharToIndex(m_key.table[pair]));
}

std::string CScenarioCipher::MakeBlockKey(uint32_t block, const std::string& key) const {
    std::string out(key.size(), '\0');
    // Block 65 uses row 1, at offset 16, like block 1. A key of at most 16 characters stays within
    // its row.
    const size_t row = 16 * (block % 64);
    for (size_t k = 0; k < key.size(); ++k) out[k] = IndexToChar(CharToIndex(key[k]) + CharToIndex(m_key.table[row + k]));
    return out;
}

std::string CScenarioCipher::ExtractKey() const {
    const char digits[2] = {HiddenChar(LENGTH_PAIR), HiddenChar(LENGTH_PAIR + 1)};
    const uint32_t length = ParseHex(std::string_view(digits, 2), 2);
    if (length < 1 || length > MAX_KEY_LENGTH) return {};
    std::string key;
    for (uint32_t i = 0; i < length; ++i) key.push_back(HiddenChar(KEY_PAIR + i));
    return key;
}

CScenarioCipher::Sums CScenarioCipher::SumTable() const {
    // The pairs' partners that carry the key length and the check string are left out.
    constexpr size_t skipFrom = CipherKey::TABLE_SIZE / 2 + LENGTH_PAIR;
    // Sixteen is two length characters plus 14 check characters. Summing the check string would
    // make the sums depend on their own record.
    constexpr size_t skipTo = skipFrom + 16;
    const auto* t = reinterpret_cast<const uint8_t*>(m_key.table.data());
    Sums s;
    for (size_t i = 0; i < CipherKey::TABLE_SIZE; ++i)
        if (i < skipFrom || i >= skipTo) s.sum8 = uint8_t(s.sum8 + t[i]);
    for (size_t i = 0; i < CipherKey::TABLE_SIZE; i += 2)
        if (i < skipFrom || i >= skipTo) s.sum16 = uint16_t(s.sum16 + ReadLe16(t + i));
    for (size_t i = 0; i < CipherKey::TABLE_SIZE; i += 4)
        if (i < skipFrom || i >= skipTo) s.sum32 += ReadLe32(t + i);
    return s;
}

bool CScenarioCipher::CheckKeyTable() const {
    // The sizes come first because the steps below index the table without bounds checks.
    if (m_key.table.size() != CipherKey::TABLE_SIZE || m_key.alphabet.size() != CipherKey::ALPHABET_SIZE) return false;
    if (ExtractKey().empty()) return false;
    std::string check;
    for (size_t i = 0; i < CHECK_LENGTH; ++i) check.push_back(HiddenChar(CHECK_PAIR + i));
    const Sums s = SumTable();
    const std::string_view c(check);
    // A sum32 of 0x12345678 is held as "1234" followed by "5678".
    return ParseHex(c.substr(0, 2), 2) == s.sum8 && ParseHex(c.substr(2, 4), 4) == s.sum16 &&
           ParseHex(c.substr(6, 4), 4) == (s.sum32 >> 16) && ParseHex(c.substr(10, 4), 4) == (s.sum32 & 0xffff);
}

void CScenarioCipher::XorData(uint8_t* data, size_t size, const std::string& key) const {
    if (key.empty()) return;
    uint32_t block = 0;
    std::string blockKey = MakeBlockKey(0, key);
    size_t j = 0;
    for (size_t i = 0; i < size; ++i) {
        data[i] ^= uint8_t(blockKey[j]);
        // With a 5-byte key, bytes 0 to 4 use block 0 and bytes 5 to 9 block 1.
        if (++j == key.size()) {
            j = 0;
            blockKey = MakeBlockKey(++block, key);
        }
    }
}

bool CScenarioCipher::HasMarker(const uint8_t* data, size_t size) const {
    if (size < MIN_ENCIPHERED_SIZE) return false;
    const uint8_t* tail = data + size - CipherKey::MARKER_SIZE;
    for (size_t i = 0; i < CipherKey::MARKER_SIZE; ++i)
        if (uint8_t(tail[i] ^ m_key.mask) != m_key.marker[i]) return false;
    return true;
}

bool CScenarioCipher::Decode(std::string_view, uint8_t* data, size_t size) {
    if (!HasMarker(data, size)) return true;
    if (!m_bKeyTableChecked) {
        if (!CheckKeyTable()) return false;
        m_bKeyTableChecked = 1;
    }
    // The marker stays in the buffer, so a second Decode of the same data would scramble it again.
    XorData(data, size - CipherKey::MARKER_SIZE, ExtractKey());
    return true;
}

std::vector<uint8_t> CScenarioCipher::Encipher(std::vector<uint8_t> data) const {
    XorData(data.data(), data.size(), ExtractKey());
    for (uint8_t m : m_key.marker) data.push_back(uint8_t(m ^ m_key.mask));
    return data;
}
