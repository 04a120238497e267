#pragma once
// Decodes a whole Ogg Vorbis file held in memory to 16-bit PCM.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "sound/wave_format.h"

class COggMemDecoder {
public:
    COggMemDecoder();
    virtual ~COggMemDecoder();
    COggMemDecoder(const COggMemDecoder&) = delete;
    COggMemDecoder& operator=(const COggMemDecoder&) = delete;

    // The data must start with "OggS" and open as a Vorbis stream. The bytes must
    // outlive the decoder.
    virtual bool Open(const uint8_t* data, size_t size);
    virtual WaveFormat GetFormat() const { return m_format; }
    // Bytes of PCM the stream's header claims, in whole frames; 0 when it claims
    // nothing usable (an error, or more than a slot buffer can hold or the file
    // could plausibly decode to).
    virtual size_t GetPcmSize() const;
    // Fills the buffer from the stream; what the stream does not deliver stays
    // silent. False on a decoding error. The stream is closed either way.
    virtual bool DecodeAll(uint8_t* buffer, size_t size);

    // Ratio of PCM bytes to file bytes beyond which a claimed length is not believed.
    static constexpr size_t MAX_EXPANSION = 4096;

private:
    struct Source;
    std::unique_ptr<Source> m_source;
    WaveFormat m_format;
    int64_t m_pcmTotal = -1;
    bool m_open = false;
};
