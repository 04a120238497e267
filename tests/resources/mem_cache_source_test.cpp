/*
 * Checks that the memory cache holds whole copies of entries and serves them through the calls of
 * a file source. A map-backed fake plays the part: a test selects a name on it, passes it to
 * AddFrom, then asks the cache itself for the copy. Each AddFrom here follows a successful Select
 * on the fake, and the capacity must be set before an entry is accepted.
 */
#include "resources/mem_cache_source.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

// A part that serves names from a map, optionally cutting its reads short.
class FakeSource : public CFileSource {
public:
    std::map<std::string, std::string> files;
    // Bytes held back from each Read: with 1, a request for the 6 bytes of "abcdef" delivers 5,
    // and only the returned count tells.
    uint32_t shortBy = 0;
    bool Open(const std::string&, int) override { return true; }
    void Close() override {}
    bool Select(std::string_view name) override {
        auto it = files.find(std::string(name));
        m_cur = it == files.end() ? nullptr : &it->second;
        m_pos = 0;
        return m_cur != nullptr;
    }
    std::unique_ptr<CFileStream> OpenHandle(std::string_view) override { return nullptr; }
    void Deselect() override { m_cur = nullptr; }
    uint32_t GetSize() const override { return m_cur ? uint32_t(m_cur->size()) : 0; }
    void Seek(uint32_t offset) override { m_pos = offset; }
    uint32_t Read(void* out, uint32_t count) override {
        if (!m_cur) return 0;
        uint32_t n = std::min<uint32_t>(count, uint32_t(m_cur->size()) - m_pos);
        // The comparison keeps the unsigned subtraction from wrapping when no more bytes are left
        // than are held back.
        n = n > shortBy ? n - shortBy : 0;
        std::memcpy(out, m_cur->data() + m_pos, n);
        m_pos += n;
        return n;
    }

private:
    std::string* m_cur = nullptr;
    uint32_t m_pos = 0;
};

// A failed ASSERT returns from this helper only, so the calling test records the failure and goes
// on.
void Add(CMemCacheSource& cache, FakeSource& part, const std::string& name) {
    ASSERT_TRUE(part.Select(name));
    ASSERT_TRUE(cache.AddFrom(name, part));
}

}  // namespace

TEST(MemCache, EvictsTheLeastRecentlyUsed) {
    FakeSource part;
    for (const char* n : {"A", "B", "C", "D", "E"}) part.files[n] = std::string("data-") + n;
    CMemCacheSource cache;
    cache.Open("", 0);
    cache.SetCapacity(3);
    Add(cache, part, "A");
    Add(cache, part, "B");
    Add(cache, part, "C");
    Add(cache, part, "D");  // A goes
    EXPECT_FALSE(cache.Select("A"));
    EXPECT_EQ(cache.Count(), 3);
    EXPECT_TRUE(cache.Select("b"));  // the oldest, now the newest; C is the oldest
    Add(cache, part, "E");
    EXPECT_FALSE(cache.Select("C"));
    EXPECT_TRUE(cache.Select("B"));
    EXPECT_TRUE(cache.Select("D"));
    EXPECT_TRUE(cache.Select("E"));
}

TEST(MemCache, RefusesWithoutCapacityAndOnAShortRead) {
    FakeSource part;
    part.files["A"] = "abcdef";
    CMemCacheSource cache;
    cache.Open("", 0);
    ASSERT_TRUE(part.Select("A"));
    EXPECT_FALSE(cache.AddFrom("A", part));
    cache.SetCapacity(2);
    part.shortBy = 1;
    // Selecting again puts the fake back at position 0, so the held-back byte is what makes this
    // AddFrom fail.
    ASSERT_TRUE(part.Select("A"));
    EXPECT_FALSE(cache.AddFrom("A", part));
    EXPECT_EQ(cache.Count(), 0);
}

TEST(MemCache, KeysOnTheWholeName) {
    FakeSource part;
    // Both names are 64 characters long and differ only in the last, so a key cut to 63 would
    // return "one" for the second.
    const std::string base(63, 'x');
    part.files[base + "1"] = "one";
    part.files[base + "2"] = "two";
    CMemCacheSource cache;
    cache.Open("", 0);
    cache.SetCapacity(4);
    Add(cache, part, base + "1");
    EXPECT_FALSE(cache.Select(base + "2"));
    ASSERT_TRUE(cache.Select(base + "1"));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(cache.GetData()), cache.GetSize()), "one");
}

TEST(MemCache, SeekIsAbsoluteAndClamped) {
    FakeSource part;
    part.files["MASK"] = std::string(2000, 'm');
    part.files["MASK"][1078] = 'X';
    CMemCacheSource cache;
    cache.Open("", 0);
    cache.SetCapacity(1);
    Add(cache, part, "MASK");
    char buf[40];
    // This read ends at 54; were the next seek relative, it would land on 1132 and find an 'm'.
    cache.Seek(14);
    EXPECT_EQ(cache.Read(buf, 40), 40u);
    // The same seek as on a file part: a reader seeks to 1078 itself.
    cache.Seek(1078);
    EXPECT_EQ(cache.Read(buf, 1), 1u);
    EXPECT_EQ(buf[0], 'X');
    // 5000 lies past the 2000 bytes, so the position stops at the end and nothing is left to read.
    cache.Seek(5000);
    EXPECT_EQ(cache.Read(buf, 1), 0u);
}
