#pragma once
// Walks one instruction's operands by its command's shape, for the handlers of
// commands that only decode and resume, and for the disassembler.
#include "scenario/command_table.h"
#include "scenario/instruction.h"

#include <cstdint>
#include <string>
#include <vector>

// Layouts behind the '@' shapes:
//   @on     v index, b count, count x L
//   @setup  b window, b unused, s frame, up to five more s while bytes remain
//   @calc   w variable, pairs (b operator 0..4, v), then one end byte above 4
//   @cmp    groups (v, b operator, v), each followed by an action byte:
//           0 L, 1 w v, 255 end, anything else another group
//   @slotop b sub, 8 x v, extras (one v for 20 and 21, two for 15..18, four for 28 and 29)
//   @trin   as @slotop without the 20/21 extra, then v once, v track
//   @trout  as @slotop without the 20/21 extra
//   @save   b sub: 1 v v; 2 v; 3 b kind, then 5/4/4/1 x v for kinds 0..3;
//           4 7 x v; 5 4 x v; 6 5 x v; 7 v v; 8 v, w count, count x l
//   @prefix v character, w count, count x l of at most 13 bytes
struct DecodedOperand {
    char kind = 0;        // a shape letter
    uint32_t number = 0;  // b, w, L, d, v (raw)
    std::string text;     // n, s, l, t, p, m (bytes as they stand)
};

// False when the operands do not fit inside the instruction (out holds what was read).
bool DecodeOperands(const CommandInfo& command, OperandReader& reader, std::vector<DecodedOperand>& out);

// Extra value operands after the eight of the slot and transition commands.
int SlotOpExtraCount(uint32_t sub, bool withOpacity);
