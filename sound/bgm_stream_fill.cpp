// Reading the segments of a track: the Ogg Vorbis and WAVE probes and the
// refills of a deck's buffer.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

#include "platform/audio/audio_mixer.h"
#include "resources/byte_reader.h"
#include "sound/bgm_stream.h"

namespace {

// libvorbisfile's source callbacks over a segment: positions are offsets in
// the entry, reads never leave [start, end).
size_t SegRead(void* out, size_t size, size_t count, void* user) {
    auto* seg = static_cast<BgmSegment*>(user);
    if (size == 0 || seg->readPos >= seg->end) return 0;
    const uint64_t want = count > SIZE_MAX / size ? SIZE_MAX : size * count;
    const uint32_t n = uint32_t(std::min<uint64_t>({seg->end - seg->readPos, want, 1u << 30}));
    seg->handle->Seek(uint32_t(seg->readPos));
    const uint32_t got = seg->handle->Read(out, n);
    seg->readPos += got;
    return got / size;
}

int SegSeek(void* user, ogg_int64_t offset, int origin) {
    auto* seg = static_cast<BgmSegment*>(user);
    const int64_t base = origin == SEEK_SET ? int64_t(seg->start) : origin == SEEK_CUR ? int64_t(seg->readPos)
                                                                                       : int64_t(seg->end);
    const int64_t at = base + offset;
    if (at < int64_t(seg->start) || at > int64_t(seg->end)) return -1;
    seg->readPos = uint64_t(at);
    seg->handle->Seek(uint32_t(at));
    return 0;
}

int SegClose(void*) { return 0; }  // the close callback closes the handles

long SegTell(void* user) {
    auto* seg = static_cast<BgmSegment*>(user);
    return long(seg->readPos - seg->start);
}

constexpr ov_callbacks SEGMENT_CALLBACKS = {&SegRead, &SegSeek, &SegClose, &SegTell};

constexpr size_t HEADER_BYTES = 48;

}  // namespace

bool CBgmStream::OpenOgg(BgmSegment& seg, WaveFormat& format) {
    uint8_t magic[4];
    seg.handle->Seek(uint32_t(seg.start));
    const bool isOgg = seg.end - seg.start >= 4 && seg.handle->Read(magic, 4) == 4 && std::memcmp(magic, "OggS", 4) == 0;
    seg.handle->Seek(uint32_t(seg.start));
    seg.readPos = seg.start;
    if (!isOgg) return false;
    if (ov_open_callbacks(&seg, seg.vf.get(), nullptr, 0, SEGMENT_CALLBACKS) != 0) return false;
    seg.vfOpen = true;
    vorbis_info* vi = ov_info(seg.vf.get(), -1);
    if (!vi || vi->channels < 1 || vi->channels > 2 || vi->rate <= 0 || vi->rate > 384000) return false;
    format = WaveFormat::Pcm(uint16_t(vi->channels), uint32_t(vi->rate), 16);
    return true;
}

bool CBgmStream::ReadWaveHeader(BgmSegment& seg, WaveFormat& format) {
    uint8_t head[HEADER_BYTES] = {};
    seg.handle->Seek(uint32_t(seg.start));
    const size_t n = seg.handle->Read(head, uint32_t(std::min<uint64_t>(HEADER_BYTES, seg.end - seg.start)));
    if (n < 12 || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) return false;
    bool haveFormat = false;
    size_t at = 12;
    // Only chunk headers that lie whole inside the bytes read count.
    while (at + 8 <= n) {
        const uint32_t size = ReadLe32(head + at + 4);
        const size_t body = at + 8;
        if (std::memcmp(head + at, "fmt ", 4) == 0) {
            if (size < 16 || body + 16 > n) return false;
            uint8_t block[18] = {};
            std::memcpy(block, head + body, std::min<size_t>({18, size, n - body}));
            format = WaveFormat{};
            ReadWaveFormatBase(block, format);
            haveFormat = true;
        } else if (std::memcmp(head + at, "data", 4) == 0) {
            if (!haveFormat || format.nBlockAlign == 0) return false;
            const uint64_t entryEnd = seg.end;
            seg.start += body;
            // The data never runs past its own entry, and ends on a whole frame.
            uint64_t bytes = std::min<uint64_t>(size, entryEnd - std::min(entryEnd, seg.start));
            bytes -= bytes % format.nBlockAlign;
            seg.end = seg.start + bytes;
            seg.readPos = seg.start;
            return true;
        }
        at = body + size + (size & 1);
        if (at < body) break;
    }
    return false;
}

size_t CBgmStream::FillRegion(int index, size_t offset, size_t n) {
    BgmDeck& deck = m_decks[index];
    if (n > deck.scratch.size()) n = deck.scratch.size();
    const bool endedBefore = deck.dataEnded;
    const size_t data = Fill(deck, deck.scratch.data(), n);
    m_pMixer->Write(deck.buffer, offset, deck.scratch.data(), n);
    // The track ends where its data ends, not at the buffer's physical end.
    if (deck.dataEnded && !endedBefore) m_pMixer->SetEndMark(deck.buffer, offset + data);
    return data;
}

size_t CBgmStream::Fill(BgmDeck& deck, uint8_t* out, size_t n) {
    size_t data = 0;
    if (!deck.dataEnded) data = deck.codec == BGM_CODEC_OGG ? FillOgg(deck, out, n) : FillPcm(deck, out, n);
    std::memset(out + data, 0, n - data);
    return data;
}

size_t CBgmStream::FillPcm(BgmDeck& deck, uint8_t* out, size_t n) {
    size_t done = 0;
    while (done < n) {
        BgmSegment& seg = deck.seg[deck.reading];
        if (seg.handle && seg.readPos < seg.end) {
            const uint32_t take = uint32_t(std::min<uint64_t>(seg.end - seg.readPos, n - done));
            seg.handle->Seek(uint32_t(seg.readPos));
            const uint32_t got = seg.handle->Read(out + done, take);
            seg.readPos += got;
            done += got;
            if (got < take) break;  // a read failure or a short file ends the data
            continue;
        }
        // The segment is done: the loop starts again (as often as the region needs)
        // after the intro or when the deck loops, unless it holds nothing at all.
        BgmSegment& loop = deck.seg[1];
        if ((deck.reading == 0 || deck.loop) && loop.handle && loop.end > loop.start) {
            deck.reading = 1;
            loop.readPos = loop.start;
            continue;
        }
        break;
    }
    if (done < n) deck.dataEnded = true;
    return done;
}

bool CBgmStream::ReopenOgg(BgmSegment& seg) {
    if (seg.vfOpen) ov_clear(seg.vf.get());
    seg.vfOpen = false;
    if (!seg.handle) return false;
    seg.readPos = seg.start;
    seg.handle->Seek(uint32_t(seg.start));
    if (ov_open_callbacks(&seg, seg.vf.get(), nullptr, 0, SEGMENT_CALLBACKS) != 0) return false;
    seg.vfOpen = true;
    return true;
}

size_t CBgmStream::FillOgg(BgmDeck& deck, uint8_t* out, size_t n) {
    constexpr int MAX_REOPENS = 2;
    size_t done = 0;
    size_t sinceWrap = 0;
    int reopens = 0;
    while (done < n) {
        BgmSegment& seg = deck.seg[deck.reading];
        if (!seg.vfOpen) break;
        int section = 0;
        const int want = int(std::min<size_t>(n - done, 1 << 16));
        const long got = ov_read(seg.vf.get(), reinterpret_cast<char*>(out + done), want, 0, 2, 1, &section);
        if (got > 0) {
            done += size_t(got);
            sinceWrap += size_t(got);
            continue;
        }
        const bool goOn = deck.reading == 0 || deck.loop;
        BgmSegment& loop = deck.seg[1];
        if (got == 0) {
            // A loop that gave nothing since it last started would spin for ever.
            if (!goOn || (deck.reading == 1 && sinceWrap == 0) || !loop.vfOpen) break;
            deck.reading = 1;
            if (ov_raw_seek(loop.vf.get(), 0) != 0) break;
            sinceWrap = 0;
            continue;
        }
        if (!goOn || ++reopens > MAX_REOPENS || !ReopenOgg(loop)) break;
        deck.reading = 1;
        sinceWrap = 0;
    }
    // ov_read gives whole frames; a short last read is kept aligned all the same.
    done -= done % std::max<size_t>(deck.format.nBlockAlign, 1);
    if (done < n) deck.dataEnded = true;
    return done;
}
