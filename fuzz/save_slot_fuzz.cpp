// A save slot's load path over any bytes: the section is decoded with counts
// taken from the input's first bytes, and what it gives goes where a load
// puts it (flags, variables, the drawing log's records). A section must load
// whole or be refused, and nothing is read outside it.
#include "graphics/draw_op_log.h"
#include "resources/save_slot.h"
#include "state/flag_array.h"
#include "state/var_array.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t flagBytes = size_t(data[0]) * 2;
    const size_t varCount = size_t(data[1]) * 16;
    // A copy of the exact length, so a read past the section is a read past the buffer.
    const std::vector<uint8_t> section(data + 2, data + size);
    const auto record = DecodeSaveSlot(section, flagBytes, varCount);
    if (!record) return 0;
    if (SLOT_FIXED_BYTES + record->flags.size() + record->variables.size() + record->drawLog.size() > section.size() ||
        record->info[SLOT_INFO_LINE_BYTES - 1] != 0 || record->info[SLOT_INFO_BYTES - 1] != 0 ||
        record->thumbName.back() != 0)
        __builtin_trap();
    CFlagArray flags;
    flags.Resize(int(flagBytes * 8) + 1);
    flags.ReadBytes(record->flags);
    CVarArray vars;
    vars.Resize(int(varCount) + 1);
    vars.Read(record->variables);
    std::vector<DrawOpRecord> records;
    if (!record->drawLog.empty()) CDrawOpLog::ParseBlob(record->drawLog.data(), record->drawLog.size(), records);
    return 0;
}
