#pragma once
// Writers of the sound formats the game reads: RIFF WAVE files chunk by chunk
// (well-formed or deliberately broken), PCM test signals and ADPCM encoders.
#include <cstdint>
#include <string>
#include <vector>

namespace sounds {

// A RIFF WAVE file assembled from chunks in the order they are added.
class WaveBuilder {
public:
    // A "fmt " chunk; extra bytes follow the 16 base bytes (cbSize and beyond).
    WaveBuilder& Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint32_t avgBytes, uint16_t blockAlign,
                     uint16_t bits, const std::vector<uint8_t>& extra = {});
    WaveBuilder& PcmFmt(uint16_t channels, uint32_t rate, uint16_t bits);
    WaveBuilder& Fact(uint32_t samples);
    WaveBuilder& Chunk(const std::string& id, const std::vector<uint8_t>& data);
    // A chunk whose header claims a size other than the bytes that follow.
    WaveBuilder& ChunkWithSize(const std::string& id, uint32_t claimed, const std::vector<uint8_t>& data);
    WaveBuilder& Data(const std::vector<uint8_t>& data) { return Chunk("data", data); }
    // The RIFF size field, unless told otherwise, is the true size.
    WaveBuilder& RiffSize(uint32_t claimed);
    std::vector<uint8_t> Build() const;

private:
    std::vector<uint8_t> m_body;
    bool m_riffSizeSet = false;
    uint32_t m_riffSize = 0;
};

// Interleaved 16-bit samples of a sine (amplitude of full scale 0..1) per channel.
std::vector<int16_t> Sine(uint32_t rate, uint16_t channels, uint32_t frames, double hz, double amplitude);
// Little-endian bytes of 16-bit samples; 8-bit unsigned bytes of them.
std::vector<uint8_t> Pcm16Bytes(const std::vector<int16_t>& samples);
std::vector<uint8_t> Pcm8Bytes(const std::vector<int16_t>& samples);

std::vector<uint8_t> MakePcmWave(uint16_t channels, uint32_t rate, uint16_t bits, const std::vector<uint8_t>& data);

// IMA ADPCM: blocks of blockAlign bytes; the last block is padded with silence.
std::vector<uint8_t> EncodeImaAdpcm(const std::vector<int16_t>& samples, uint16_t channels, uint16_t blockAlign);
std::vector<uint8_t> MakeImaAdpcmWave(uint16_t channels, uint32_t rate, uint16_t blockAlign,
                                      const std::vector<uint8_t>& blocks, uint32_t sampleFrames, bool withFact = true);

// MS ADPCM with the seven standard predictor pairs.
const std::vector<int16_t>& MsStandardCoefs();
std::vector<uint8_t> EncodeMsAdpcm(const std::vector<int16_t>& samples, uint16_t channels, uint16_t blockAlign);
std::vector<uint8_t> MakeMsAdpcmWave(uint16_t channels, uint32_t rate, uint16_t blockAlign,
                                     const std::vector<uint8_t>& blocks, uint32_t sampleFrames,
                                     const std::vector<int16_t>& coefs = MsStandardCoefs(), bool withFact = true);

}  // namespace sounds
