/*
 * Drives a file whose commits go through a journal beside it, and checks both the order of the
 * disk calls and the content found after a failure. Pattern builds the contents and ChangedChunks
 * turns two of them into the chunk list that Commit takes together with the new size. Crashes are
 * imitated by a fault that makes a chosen step fail, or by writing file and journal to disk by
 * hand before Open. Open then has to return either the old state or the new one, never a mix.
 */
#include "platform/files/journaled_file.h"

#include "platform/files/atomic_file.h"
#include "platform/files/durable_calls.h"
#include "platform/files/file.h"
#include "tools/testgame/temp_game.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>

namespace {

using platform::DurableCall;
using platform::FileChunk;
using platform::JOURNAL_CHUNK_BYTES;

// Adding i >> 9 keeps the pattern from repeating every 256 bytes, as i * 7 alone would: with seed
// 1, byte 0 is 1 and byte 512 is 1 + 3584 + 1, cut to 2. Two different seeds give contents that
// differ at each position.
std::vector<uint8_t> Pattern(size_t n, uint8_t seed) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = uint8_t(seed + i * 7 + (i >> 9));
    return v;
}

// The chunks of bytes that differ from old (all of them past old's end).
std::vector<FileChunk> ChangedChunks(const std::vector<uint8_t>& old, const std::vector<uint8_t>& now) {
    // If now is shorter than old, the lost tail gives no chunk; the new length reaches Commit as
    // its size argument.
    std::vector<FileChunk> chunks;
    for (size_t at = 0; at < now.size(); at += JOURNAL_CHUNK_BYTES) {
        const size_t n = std::min(JOURNAL_CHUNK_BYTES, now.size() - at);
        // The bounds test must come first, since std::equal would otherwise read beyond old. A
        // chunk that reaches past old's end counts as changed even where the shared part is equal.
        const bool same = at + n <= old.size() && std::equal(now.begin() + at, now.begin() + at + n, old.begin() + at);
        // A chunk is addressed by its number, not its byte offset, and the last one may be shorter
        // than the rest.
        if (!same) chunks.push_back({uint32_t(at / JOURNAL_CHUNK_BYTES), {now.begin() + at, now.begin() + at + n}});
    }
    return chunks;
}

// The opened object lives only for the one statement, so what comes back is what a fresh start
// would load. The limit 1 << 24 is 16 MiB.
std::vector<uint8_t> Reopen(const std::string& path) {
    std::vector<uint8_t> content;
    EXPECT_TRUE(platform::JournaledFile::Open(path, 1 << 24, content));
    return content;
}

struct RecordedCall {
    DurableCall call;
    std::string name;
    // Lets whole lists be compared in order; the stream operator below makes a mismatch readable
    // in the test output.
    bool operator==(const RecordedCall&) const = default;
};

std::ostream& operator<<(std::ostream& out, const RecordedCall& c) { return out << int(c.call) << ":" << c.name; }

// The durability calls that body makes, by file name.
std::vector<RecordedCall> Record(const std::function<void()>& body) {
    std::vector<RecordedCall> calls;
    platform::SetDurableCallObserver([&](DurableCall call, const std::string& path) {
        // Only the last path part is kept, as the temporary folder's path is not known in advance.
        calls.push_back({call, path.substr(path.rfind('/') + 1)});
    });
    body();
    // The observer holds a reference to the local list, so it has to go before the function
    // returns. An ASSERT failing inside body leaves only that lambda, so this line is still
    // reached.
    platform::SetDurableCallObserver({});
    return calls;
}

}  // namespace

TEST(DurableCalls, CommitsSyncBeforeTheyMoveOn) {
    tools::TempGame game;
    const std::string folder = game.Dir().substr(game.Dir().rfind('/') + 1);
    const auto first = Pattern(100000, 1), second = Pattern(140000, 2);
    std::vector<uint8_t> content;
    auto file = platform::JournaledFile::Open(game.Path("j.bin"), 1 << 24, content);
    ASSERT_TRUE(file);
    // Done before recording starts, so its calls are in no list. With an empty old content each
    // chunk counts as changed.
    ASSERT_TRUE(file->Commit(first.size(), ChangedChunks({}, first)));
    struct Case {
        const char* what;
        std::function<void()> commit;
        std::vector<RecordedCall> want;
    };
    // Each sync guards the step after it. In another order a crash could leave a renamed file
    // whose data never reached the disk, or a half-written file with no journal to finish it.
    // Seeds 1 and 2 differ at each byte, so the second commit rewrites the whole file.
    const Case cases[] = {
        {"a replaced file is synced before the rename, the folder after it",
         [&] { ASSERT_TRUE(platform::ReplaceFileContent(game.Path("r.bin"), first.data(), first.size())); },
         {{DurableCall::SYNC_DATA, "r.bin.new"}, {DurableCall::RENAME, "r.bin"}, {DurableCall::SYNC_FOLDER, folder}}},
        {"the journal is synced before the file changes, the file before the journal is emptied",
         [&] { ASSERT_TRUE(file->Commit(second.size(), ChangedChunks(first, second))); },
         {{DurableCall::WRITE, "j.bin.journal"},
          {DurableCall::TRUNCATE, "j.bin.journal"},
          {DurableCall::SYNC_DATA, "j.bin.journal"},
          {DurableCall::WRITE, "j.bin"},
          {DurableCall::WRITE, "j.bin"},
          {DurableCall::WRITE, "j.bin"},
          {DurableCall::SYNC_DATA, "j.bin"},
          {DurableCall::TRUNCATE, "j.bin.journal"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Record(c.commit), c.want);
    }
}

// Obtains a real journal from a commit that fails, then sets it, or a damaged copy, beside
// different files and opens them. A usable journal must lead to the new content; otherwise the
// file must stay as it was.
TEST(JournaledFile, AJournalIsAppliedOnlyWhenWholeAndMadeForTheFileBesideIt) {
    const auto old = Pattern(150000, 3);
    auto now = old;
    std::fill(now.begin() + 70000, now.begin() + 70100, uint8_t(0xEE));
    now.resize(200000, 0x11);
    // A journal that a crash left: synced, but nothing in place yet.
    std::vector<uint8_t> journal;
    {
        tools::TempGame game;
        game.AddFile("f.bin", old);
        std::vector<uint8_t> content;
        auto file = platform::JournaledFile::Open(game.Path("f.bin"), 1 << 24, content);
        ASSERT_TRUE(file);
        // Failing at the first write to the file stops the commit when the journal is already
        // complete.
        file->SetFault([](int step) { return step == platform::FILE_WRITE; });
        ASSERT_FALSE(file->Commit(now.size(), ChangedChunks(old, now)));
        // Copied out before the file object is closed, because closing may remove the journal.
        journal = game.ReadFile("f.bin.journal");
        file.reset();
    }
    auto flipped = journal;
    flipped[flipped.size() / 2] ^= 1;
    // Has the same length as old, so size alone cannot tell that the journal belongs elsewhere.
    const auto other = Pattern(150000, 9);
    struct Case {
        const char* what;
        std::vector<uint8_t> file, journal, want;
    };
    const Case cases[] = {
        {"no journal", old, {}, old},
        {"whole and made for this file", old, journal, now},
        {"the same, half of it already in place", [&] {
             // Already 200000 bytes long with the 0xEE run in place, but bytes 100000 to 149999
             // are still old. The journal must be accepted although the file matches neither
             // state.
             auto half = now;
             std::copy(old.begin() + 100000, old.end(), half.begin() + 100000);
             return half;
         }(), journal, now},
        {"cut short", old, {journal.begin(), journal.end() - 1}, old},
        {"only its start", old, {journal.begin(), journal.begin() + 40}, old},
        {"one bit flipped", old, flipped, old},
        {"not a journal", old, Pattern(5000, 4), old},
        {"made for another file", other, journal, other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tools::TempGame game;
        game.AddFile("f.bin", c.file);
        // The "no journal" case gets an empty journal file, which must count as none.
        game.AddFile("f.bin.journal", c.journal);
        std::vector<uint8_t> content;
        auto file = platform::JournaledFile::Open(game.Path("f.bin"), 1 << 24, content);
        ASSERT_TRUE(file);
        EXPECT_EQ(content, c.want);
        // Only the two cases that apply the journal want the new content; the dropped journals
        // must not be reported as a recovery.
        EXPECT_EQ(file->Recovered(), c.want == now && !c.journal.empty());
        // Finished or dropped at once: the disk agrees, and the journal is gone with the file.
        EXPECT_EQ(game.ReadFile("f.bin"), c.want);
        EXPECT_TRUE(game.ReadFile("f.bin.journal").empty());
        file.reset();
        EXPECT_FALSE(platform::File::Open(game.Path("f.bin.journal")));
    }
}

// Two failures in a row: the second commit may not overwrite the journal while it is the only good
// copy of the state before.
TEST(JournaledFile, ACommitLeftUnfinishedIsPutInPlaceBeforeTheNextJournal) {
    tools::TempGame game;
    const auto first = Pattern(150000, 5);
    auto second = first;
    std::fill(second.begin(), second.begin() + 10, uint8_t(0x77));
    auto third = second;
    std::fill(third.begin() + 140000, third.end(), uint8_t(0x55));
    game.AddFile("f.bin", first);
    std::vector<uint8_t> content;
    auto file = platform::JournaledFile::Open(game.Path("f.bin"), 1 << 24, content);
    ASSERT_TRUE(file);
    // The lambda reads this variable by reference, so later assignments move the fault to another
    // step, and -1 turns it off.
    int failing = platform::FILE_SYNC;
    file->SetFault([&](int step) { return step == failing; });
    ASSERT_FALSE(file->Commit(second.size(), ChangedChunks(first, second)));
    // As if the failed writes had torn the file: only the journal holds the second state now.
    auto torn = game.ReadFile("f.bin");
    // These four bytes are 0x77 in second, so the file now matches neither first nor second.
    std::fill(torn.begin(), torn.begin() + 4, uint8_t(0));
    game.AddFile("f.bin", torn);
    // The next journal fails to be written: the second state must be in place first.
    failing = platform::JOURNAL_WRITE;
    // The chunks are taken against first, the last content known to be committed, so they carry
    // the 0x77 bytes as well as the 0x55 tail.
    ASSERT_FALSE(file->Commit(third.size(), ChangedChunks(first, third)));
    EXPECT_EQ(game.ReadFile("f.bin"), second);
    failing = -1;
    ASSERT_TRUE(file->Commit(third.size(), ChangedChunks(first, third)));
    file.reset();
    EXPECT_EQ(Reopen(game.Path("f.bin")), third);
}

TEST(JournaledFile, RefusesWhatIsNotARegularFile) {
    tools::TempGame game;
    game.AddFile("folder/x", std::string_view("x"));
    game.AddFile("ok.bin", std::string_view("1234"));
    game.AddFile("journal_folder.bin", std::string_view("1234"));
    // AddFile creates the parent folder, so a folder now occupies the name the journal needs.
    game.AddFile("journal_folder.bin.journal/x", std::string_view("x"));
    game.AddFile("big.bin", std::vector<uint8_t>(2000, 1));
    std::vector<uint8_t> content;
    EXPECT_FALSE(platform::JournaledFile::Open(game.Path("folder"), 1 << 24, content));
    EXPECT_FALSE(platform::JournaledFile::Open(game.Path("journal_folder.bin"), 1 << 24, content));
    EXPECT_FALSE(platform::JournaledFile::Open(game.Path("big.bin"), 1000, content));
    // A missing file alone is no obstacle, as j.bin above is opened before it exists; here its
    // folder is missing too.
    EXPECT_FALSE(platform::JournaledFile::Open(game.Path("missing/new.bin"), 1 << 24, content));
    EXPECT_TRUE(platform::JournaledFile::Open(game.Path("ok.bin"), 1 << 24, content));
    EXPECT_EQ(content.size(), 4u);
}
