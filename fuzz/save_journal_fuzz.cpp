// A journal of any bytes beside a good save file: the save must still open
// (as it was, or with the journal's commit finished) and read within bounds.
// Each input gets its closing checksum made right, so mutations reach the
// parser and the replay instead of all dying at the check (the tests cover
// a wrong checksum).
#include "fuzz/resources_fuzz_file.h"
#include "fuzz/save_journal_base.h"
#include "resources/save_file.h"

#include <cstdlib>
#include <unistd.h>
#include <vector>
#include <zlib.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& save = JournalBaseSave();
    const std::string path = WriteFuzzFile("QUELB.SAV", save.data(), save.size());
    std::vector<uint8_t> journal(data, data + size);
    if (size > 4) {
        const auto crc = uint32_t(crc32(0, journal.data(), unsigned(size - 4)));
        for (int i = 0; i < 4; ++i) journal[size - 4 + size_t(i)] = uint8_t(crc >> (8 * i));
    }
    WriteFuzzFile("QUELB.SAV.journal", journal.data(), journal.size());
    unlink((path + ".bad").c_str());
    CSaveFile file;
    if (!file.Open(path)) std::abort();
    uint32_t sum = 0;
    for (int n = 0; n < SAVE_SECTION_COUNT; ++n)
        for (uint8_t b : file.SectionData(n)) sum += b;
    file.Header().effectSpeed = uint8_t(sum);
    file.Close();
    return 0;
}
