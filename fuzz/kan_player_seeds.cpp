/*
 * Writes two animations from 800 x 600 pictures: a command list that closes with KAN_END, and one
 * that closes with KAN_JUMP.
 */
#include "fuzz/seeds.h"
#include "tools/anims/kan_writer.h"

std::vector<FuzzSeed> TmFuzzSeeds() {
    std::vector<std::vector<uint32_t>> pictures;
    for (int k = 0; k < 4; ++k) {
        std::vector<uint32_t> p(size_t(800) * 600, 0x202020);
        // Each band starts 1000 pixels after the last: k = 3 covers 3000 to 7999, and neighbouring
        // pictures share 4000 band pixels.
        for (size_t i = size_t(k) * 1000; i < size_t(k) * 1000 + 5000; ++i) p[i] = 0xFF8000;
        pictures.push_back(std::move(p));
    }
    KanWriter sequence;
    sequence.Command(KAN_SOUND, 70);
    sequence.Sequence(pictures, 1);
    sequence.Command(KAN_JUMP_IF + 2, 2);
    sequence.Command(KAN_END, 1);
    sequence.Command(KAN_END, 0);

    KanWriter loop;
    loop.Frame(0, EncodeKanFull(pictures[0]));
    loop.Frame(0, EncodeKanFull(pictures[1]));
    loop.Command(KAN_DECODE, 1);
    loop.Command(KAN_SHOW, 0);
    loop.Command(KAN_DECODE, 2);
    loop.Command(KAN_SHOW, 0);
    loop.Command(KAN_JUMP, 1);
    return {{"sequence.Kan", sequence.Bytes()}, {"loop.Kan", loop.Bytes()}};
}
