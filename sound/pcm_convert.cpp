/*
 * Checks a compressed wave's header, bounds the size of its decoded sound, and passes the data to
 * the IMA or MS ADPCM decoder. The resulting samples are then packed as bytes under a plain PCM
 * format.
 */
#include "sound/pcm_convert.h"

#include "platform/audio/adpcm.h"
#include "platform/audio/pcm_format.h"
#include "resources/byte_reader.h"

// True does not promise a conversion: ConvertToPcm has decoders for only two of these tags.
bool IsConvertedTag(uint16_t tag) {
    switch (tag) {
    case WAVE_FORMAT_ADPCM:
    case WAVE_FORMAT_IEEE_FLOAT:
    case WAVE_FORMAT_OKI_ADPCM:
    case WAVE_FORMAT_IMA_ADPCM:
    case WAVE_FORMAT_MEDIASPACE_ADPCM:
    case WAVE_FORMAT_SIERRA_ADPCM:
    case WAVE_FORMAT_G723_ADPCM:
    case WAVE_FORMAT_YAMAHA_ADPCM:
    case WAVE_FORMAT_G721_ADPCM:
    case WAVE_FORMAT_CREATIVE_ADPCM:
        return true;
    default:
        return false;
    }
}

std::optional<PcmSound> ConvertToPcm(const WaveFormat& source, const uint8_t* data, size_t size) {
    // The extension must hold at least the samples per block, and extra must really contain the
    // cbSize bytes that the later checks rely on.
    if (!platform::IsAdpcmCodecAvailable() || source.wBitsPerSample != 4 || source.cbSize < 2 ||
        source.extra.size() < source.cbSize)
        return std::nullopt;
    platform::AdpcmLayout layout{source.nChannels, source.nBlockAlign, ReadLe16(source.extra.data())};
    // What the data decodes to must fit a slot buffer; a header cannot make us allocate more.
    if (layout.blockAlign == 0) return std::nullopt;
    // Counts one block more than the full ones, so a partial last block is covered: 1000 bytes in
    // blocks of 256 count as 4, and at 505 mono samples each that makes 4040 bytes.
    const uint64_t blocks = size / layout.blockAlign + 1;
    if (blocks * layout.samplesPerBlock * layout.channels * 2 > platform::AUDIO_MAX_BUFFER_BYTES) return std::nullopt;
    std::optional<std::vector<int16_t>> pcm;
    if (source.wFormatTag == WAVE_FORMAT_IMA_ADPCM) {
        pcm = platform::DecodeImaAdpcm(data, size, layout);
    } else if (source.wFormatTag == WAVE_FORMAT_ADPCM) {
        // The predictor pairs follow the pair count; all of them inside the extension.
        if (source.cbSize < 4) return std::nullopt;
        const size_t count = ReadLe16(source.extra.data() + 2);
        // Each pair takes 4 bytes after the first 4 of the extension, so 7 pairs need a cbSize of
        // at least 32.
        if (count == 0 || count * 4 > size_t(source.cbSize) - 4) return std::nullopt;
        std::vector<int16_t> coefs(count * 2);
        for (size_t i = 0; i < coefs.size(); ++i) coefs[i] = int16_t(ReadLe16(source.extra.data() + 4 + 2 * i));
        pcm = platform::DecodeMsAdpcm(data, size, layout, coefs);
    }
    // A tag without a decoder also ends here, since pcm was never set.
    if (!pcm || pcm->empty()) return std::nullopt;
    PcmSound out;
    out.format = WaveFormat::Pcm(source.nChannels, source.nSamplesPerSec, 16);
    out.samples.resize(pcm->size() * 2);
    for (size_t i = 0; i < pcm->size(); ++i) WriteLe16(&out.samples[2 * i], uint16_t((*pcm)[i]));
    return out;
}
