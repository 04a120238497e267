/*
 * Produces scenario files for the corpus in two ways: short source programs go through the
 * assembler, and one more file is built opcode by opcode from the command table. The second
 * follows the table, so a command added there gets into the corpus without an edit here.
 */
#include "fuzz/seeds.h"
#include "scenario/command_table.h"
#include "tools/scenario/assembler.h"
#include "tools/scenario/scenario_builder.h"

namespace {

// Adjacent literals join into one program and a comma ends it, giving five. Operands include edge
// values such as a division by 0.
const char* const SOURCES[] = {
    "set_var_count 20\nset_var 1, rand(6)\ncalc_var 2, + $1, * 3, / 0, % -1\n"
    "if_compare $2 >= 0, $2 < 100, goto a\nend\na:\ngosub s\non_goto $1, a, b\nb:\nend\ns:\nreturn\n",
    "set_flag_count 100\nset_flag_range 0, 20, 1\ndefine_pattern 1, bytes(0, 0, 2, 0, 0xff, 0x0f, 0xff)\n"
    "if_pattern_mode 1, 2, x\nx:\ncopy_flags 0, 50, 10\nfill_vars 0, 9, rand(-5)\nend\n",
    ".tag ror2\n.encrypt\nnumbered_message 0, 0, \"こんにちは{wait}{nl}{voice A01}{var $1,3,1}\"\n"
    "wait_input 1, 0\nwait 10\ntest_read_mark 3\nset_read_mark\nend\n",
    ".tag not\ncall_scenario \"START\"\nreturn_scenario\n",
    "open_global_area 16, 8\nsave_global_range 0, 0, 8, 0\nload_global_range 0, 0, 4, 1\n"
    "save_global_flags 0, 31\nload_global_flags 0, 31\nset_system_value 14, 3\nget_system_state 1, 11\nend\n",
};

}  // namespace

std::vector<FuzzSeed> TmFuzzSeeds() {
    std::vector<FuzzSeed> seeds;
    int n = 0;
    for (const char* source : SOURCES) {
        auto file = tools::AssembleScenarioFile(source, nullptr);
        // A source that fails to assemble is left out, and n advances only on success, so the
        // names stay consecutive.
        if (file) seeds.push_back({"source" + std::to_string(n++), *file});
    }
    // One instruction of every command with zero operands, decoded and resumed.
    tools::ScenarioBuilder all;
    // Each opcode gets the same eight zero bytes, whatever operands it takes.
    for (const CommandInfo& c : AllCommands())
        if (c.group != CommandGroup::Flow) all.Add(c.opcode).Bytes(std::string(8, '\0'));
    all.Add(0x00);
    seeds.push_back({"every_command", all.File({})});
    return seeds;
}
