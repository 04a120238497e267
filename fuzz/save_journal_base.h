#pragma once
// The good save file that the journal target puts each input beside.
#include "tools/packs/save_writer.h"

inline const std::vector<uint8_t>& JournalBaseSave() {
    static const std::vector<uint8_t> bytes = [] {
        tools::SaveFileLayout layout;
        layout.reservedFilled = true;
        layout.sections = {{0, std::vector<uint8_t>(70000, 1), {}, {}, {}},
                           {61, {2, 0, 0, 0, 7, 0, 0, 0, 9, 0, 0, 0}, {}, {}, {}}};
        return tools::WriteSaveFile(layout);
    }();
    return bytes;
}
