// The save file over any bytes: open (with its damage checks), read every
// section, the global counts, the read marks and the message flags, then grow
// and store sections the way saves and global commands do.
#include "fuzz/resources_fuzz_file.h"
#include "resources/save_file.h"
#include "state/flag_array.h"
#include "state/read_mark_set.h"
#include "state/var_array.h"

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = WriteFuzzFile("QUELB.SAV", data, size);
    unlink((path + ".bad").c_str());
    CSaveFile file;
    if (!file.Open(path)) return 0;
    uint32_t sum = 0;
    for (int n = 0; n < SAVE_SECTION_COUNT; ++n)
        for (uint8_t b : file.SectionData(n)) sum += b;
    CReadMarkSet marks;
    LoadReadMarks(marks, file);
    marks.Select("START", 100);
    marks.MarkRead(7);
    CFlagArray flags;
    LoadMessageFlags(flags, file);
    flags.ReadRange(file.SectionData(SECTION_GLOBAL_FLAGS), 0, 2047);
    flags.ReadRangeAt(file.SectionData(SECTION_GLOBAL_FLAGS), 0, 100, 3);
    flags.PatchRange(file.MutableSectionData(SECTION_GLOBAL_FLAGS), 0, 100, 5);
    CVarArray vars;
    vars.ReadRange(file.SectionData(SECTION_GLOBAL_VARS), 0, 2047, 1);
    vars.WriteRange(file.MutableSectionData(SECTION_GLOBAL_VARS), 0, 2047, 2);
    uint16_t f = 0, v = 0;
    file.OpenGlobalArea(64, 8, f, v);
    if (file.PrepareGlobalFlags(flags.StoredRangeSize(0, 99)))
        flags.WriteRange(file.MutableSectionData(SECTION_GLOBAL_FLAGS), 0, 99);
    const std::vector<uint8_t> slot(64 + (sum & 0xFF), uint8_t(sum));
    file.StoreSection(int(sum % 60), uint32_t(sum % 60 + 3), slot);
    SaveReadMarks(marks, file);
    file.GrowSection(int(sum % 64), file.Section(int(sum % 64)).size + 16);
    file.Close();
    return 0;
}
