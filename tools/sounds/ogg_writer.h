#pragma once
// Ogg Vorbis files made with libvorbisenc, for tests and the demo's music.
#include <cstdint>
#include <vector>

namespace sounds {

// Encodes interleaved 16-bit samples (1 or 2 channels) at a VBR quality -0.1..1.
// Empty on an encoder failure.
std::vector<uint8_t> EncodeOggVorbis(const std::vector<int16_t>& samples, uint16_t channels, uint32_t rate,
                                     float quality = 0.3f);

}  // namespace sounds

namespace sounds {

// Rewrites the granule position of the last page (its checksum too), so that
// the stream's header claims another length than its packets decode to.
bool SetLastGranule(std::vector<uint8_t>& ogg, int64_t granule);

}  // namespace sounds
