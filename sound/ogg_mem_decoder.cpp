/*
 * Lets libvorbisfile read an Ogg Vorbis file from a block of memory, through Source's callbacks
 * that act as a file over the caller's bytes. The expected order is Open, then GetFormat and
 * GetPcmSize to prepare a buffer, then one DecodeAll, which also closes the stream. m_open says
 * whether the library's state still has to be cleared.
 */
#include "sound/ogg_mem_decoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

#include "platform/audio/pcm_format.h"

struct COggMemDecoder::Source {
    const uint8_t* start = nullptr;
    const uint8_t* current = nullptr;
    const uint8_t* end = nullptr;
    OggVorbis_File vf{};

    static size_t Read(void* out, size_t size, size_t count, void* user) {
        auto* s = static_cast<Source*>(user);
        if (size == 0) return 0;
        // Near the end a read is cut to the bytes left; at the end it gives 0, which the library
        // takes as end of file.
        size_t n = std::min<size_t>(size_t(s->end - s->current), size * count);
        std::memcpy(out, s->current, n);
        s->current += n;
        return n / size;
    }
    static int Seek(void* user, ogg_int64_t offset, int origin) {
        auto* s = static_cast<Source*>(user);
        const uint8_t* base = origin == SEEK_SET ? s->start : origin == SEEK_CUR ? s->current : s->end;
        int64_t at = (base - s->start) + offset;
        // A target outside the block lands on its nearest edge, so current stays between start and
        // end.
        at = std::clamp<int64_t>(at, 0, s->end - s->start);
        s->current = s->start + at;
        return 0;
    }
    static int Close(void*) { return 0; }
    static long Tell(void* user) {
        auto* s = static_cast<Source*>(user);
        return long(s->current - s->start);
    }
};

COggMemDecoder::COggMemDecoder() : m_source(std::make_unique<Source>()) {}

COggMemDecoder::~COggMemDecoder() {
    if (m_open) ov_clear(&m_source->vf);
}

bool COggMemDecoder::Open(const uint8_t* data, size_t size) {
    if (m_open || size < 4 || std::memcmp(data, "OggS", 4) != 0) return false;
    m_source->start = m_source->current = data;
    m_source->end = data + size;
    const ov_callbacks callbacks = {&Source::Read, &Source::Seek, &Source::Close, &Source::Tell};
    if (ov_open_callbacks(m_source.get(), &m_source->vf, nullptr, 0, callbacks) != 0) return false;
    // Set before the format is checked, since the library now holds state that must be cleared
    // even if Open fails below.
    m_open = true;
    vorbis_info* vi = ov_info(&m_source->vf, -1);
    if (!vi || vi->channels < 1 || vi->channels > 2 || vi->rate <= 0 || vi->rate > 384000) return false;
    m_format = WaveFormat::Pcm(uint16_t(vi->channels), uint32_t(vi->rate), 16);
    // This counts frames, not bytes, and is negative when the library cannot tell.
    m_pcmTotal = ov_pcm_total(&m_source->vf, -1);
    return true;
}

size_t COggMemDecoder::GetPcmSize() const {
    if (!m_open || m_pcmTotal <= 0) return 0;
    const uint64_t align = m_format.nBlockAlign;
    const uint64_t fileBytes = uint64_t(m_source->end - m_source->start);
    const uint64_t cap = std::min<uint64_t>(platform::AUDIO_MAX_BUFFER_BYTES, fileBytes * MAX_EXPANSION);
    // Dividing the cap avoids an overflow in the product. A 1000-byte file allows at most 4096000
    // bytes, which is 1024000 frames of 4 bytes.
    if (uint64_t(m_pcmTotal) > cap / align) return 0;
    return size_t(uint64_t(m_pcmTotal) * align);
}

bool COggMemDecoder::DecodeAll(uint8_t* buffer, size_t size) {
    if (!m_open) return false;
    bool ok = true;
    size_t done = 0;
    while (done < size) {
        int section = 0;
        int chunk = int(std::min<size_t>(size - done, 1 << 20));
        // Asks for little-endian, two-byte, signed samples. One call may deliver far less than the
        // chunk, hence the loop.
        long n = ov_read(&m_source->vf, reinterpret_cast<char*>(buffer + done), chunk, 0, 2, 1, &section);
        if (n == 0) break;
        if (n < 0) {
            ok = false;
            break;
        }
        done += size_t(n);
    }
    // Zero is silence in signed 16-bit samples, and this covers both an early end and an error.
    std::memset(buffer + done, 0, size - done);
    ov_clear(&m_source->vf);
    m_open = false;
    return ok;
}
