/*
 * Opens arbitrary text as a CD cue sheet and plays what it describes. Each input overwrites f.cue
 * in one temporary folder kept for the whole process. The drive opened from it has its track list
 * checked, then moves into a player whose sound is rendered into a buffer and dropped. A sheet
 * that yields no drive ends the input early.
 */
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/cd/cd_drive.h"
#include "platform/cd/cd_player.h"

namespace {

// The sheet is the input; its binary (200 sectors) sits beside it under the
// sheet's own name, where libcdio looks, in a folder that goes when the run ends.
struct Folder {
    Folder() {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array.
        char pattern[] = "/tmp/tm_cue_fuzz_XXXXXX";
        if (!mkdtemp(pattern)) __builtin_trap();
        dir = pattern;
        std::vector<uint8_t> sectors(200 * platform::CD_SECTOR_BYTES);
        for (size_t i = 0; i < sectors.size(); ++i) sectors[i] = uint8_t(i * 7);
        if (FILE* f = std::fopen((dir + "/f.bin").c_str(), "wb")) {
            std::fwrite(sectors.data(), 1, sectors.size(), f);
            std::fclose(f);
        }
    }
    ~Folder() {
        // rmdir removes only an empty folder, so both files go first.
        unlink((dir + "/f.bin").c_str());
        unlink((dir + "/f.cue").c_str());
        rmdir(dir.c_str());
    }
    std::string dir;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Folder folder;
    const std::string cue = folder.dir + "/f.cue";
    if (FILE* f = std::fopen(cue.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    auto drive = platform::OpenCdDrive(cue);
    if (!drive) return 0;
    int last = 0;
    for (const platform::CdTrack& t : drive->Tracks()) {
        // Numbers must start at 1 or higher and strictly rise: 1, 3 passes, while 2, 2 traps.
        if (t.number <= last || t.sectors == 0) __builtin_trap();
        last = t.number;
    }
    platform::AudioMixer mixer;
    platform::CdPlayer player(mixer, std::move(drive));
    std::vector<int16_t> out(2 * 4096);
    // The numbers may have gaps, so a track without a length is skipped; stopping before 8 bounds
    // the cost of a long sheet.
    for (int track = 1; track <= last && track < 8; ++track) {
        if (!player.TrackLength(track)) continue;
        player.Play(platform::CdTime{track, 0, 0, 0}, std::nullopt);
        mixer.Render(out.data(), 4096);
        player.TakeFinished();
        // No current track counts as the one just asked for, which the loop keeps at or below
        // last.
        if (player.CurrentTrack().value_or(track) > last) __builtin_trap();
        player.Pause();
    }
    return 0;
}
