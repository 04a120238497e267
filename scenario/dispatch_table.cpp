/*
 * Fills one entry of the 256-slot opcode table and aborts if any kind of binding already holds it.
 */
#include "scenario/dispatch_table.h"

#include <cstdio>
#include <cstdlib>

void CDispatchTable::Bind(uint8_t opcode, void* group, Call call, Binding kind) {
    Entry& entry = m_entries[opcode];
    if (entry.kind != Binding::None) {
        std::fprintf(stderr, "scenario engine: opcode 0x%02x is bound twice\n", unsigned(opcode));
        std::abort();
    }
    entry = {group, call, kind};
}
