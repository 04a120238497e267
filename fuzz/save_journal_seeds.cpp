#include "fuzz/save_journal_base.h"
#include "fuzz/seeds.h"
#include "platform/files/journaled_file.h"
#include "resources/save_file.h"
#include "tools/testgame/temp_game.h"

// Journals that a commit cut short leaves: a slot rewritten, and a slot grown so later data moves.
std::vector<FuzzSeed> TmFuzzSeeds() {
    std::vector<FuzzSeed> seeds{{"empty", {}}};
    const auto commits = {std::pair{"rewrite", 70000u}, std::pair{"grow", 90000u}};
    for (const auto& [name, slotBytes] : commits) {
        tools::TempGame game;
        game.AddFile("QUELB.SAV", JournalBaseSave());
        CSaveFile file;
        file.Open(game.Path("QUELB.SAV"));
        file.SetCommitFault([](int step) { return step == platform::FILE_WRITE; });
        file.StoreSection(0, 3, std::vector<uint8_t>(slotBytes, 5));
        seeds.push_back({name, game.ReadFile("QUELB.SAV.journal")});
    }
    return seeds;
}
