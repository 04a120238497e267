// An Ogg Vorbis file in memory, decoded whole as a sound effect is.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sound/ogg_mem_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    COggMemDecoder decoder;
    if (!decoder.Open(data, size)) return 0;
    const size_t bytes = decoder.GetPcmSize();
    if (bytes == 0 || bytes > (64u << 20)) return 0;
    std::vector<uint8_t> pcm(bytes);
    decoder.DecodeAll(pcm.data(), pcm.size());
    return 0;
}
