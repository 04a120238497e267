#pragma once
// The 175 commands of the byte code: opcode, mnemonic of the text form, operand
// shape, the group whose handlers run it and whether one does yet. The
// engine's dispatch, the assembler and the disassembler all read this one table.
#include <cstdint>
#include <span>
#include <string_view>

enum class CommandGroup : uint8_t { Flow, Wait, Ignored, Message, Stage, Cursor, System, Sound };
// Whether a group's handler runs the command, or the engine only decodes its
// operands (resolving value operands, so random ones advance the shared
// sequence) and goes on.
enum class CommandRun : uint8_t { Handler, DecodeOnly };

// Operand shape letters, in stream order:
//   b byte, w word, L word naming a label, d raw dword, v value operand,
//   n name (13 bytes at most), s string (28), l line (255, ended by 0 or CR),
//   t raw rest of the instruction, p plain text rest, m message stream rest.
// A shape starting with '@' names an operand layout the letters cannot express
// (counted lists, expressions, sub-operations); see operand_decoder.h.
struct CommandInfo {
    uint8_t opcode;
    std::string_view mnemonic;
    std::string_view shape;
    CommandGroup group;
    CommandRun run = CommandRun::Handler;
};

std::span<const CommandInfo> AllCommands();
// Nullptr for an opcode without a command.
const CommandInfo* FindCommand(uint8_t opcode);
const CommandInfo* FindCommand(std::string_view mnemonic);
