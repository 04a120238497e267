/*
 * Encodes 16-bit samples to an Ogg Vorbis stream in memory, and can change the end position of a
 * finished stream. Samples go to libvorbis in chunks; the blocks it gives back become packets, the
 * packets become pages, and the pages are appended to the output. The position change finds the
 * last page from the page headers alone, without decoding, and then renews that page's checksum.
 */
#include "tools/sounds/ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace sounds {

namespace {

void Append(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<uint8_t> EncodeOggVorbis(const std::vector<int16_t>& samples, uint16_t channels, uint32_t rate,
                                     float quality) {
    std::vector<uint8_t> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, long(rate), quality) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x54534d31);  // a fixed serial keeps the output reproducible

    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    // Flushing after the three header packets closes their page, because Vorbis wants the first
    // audio packet to begin a new one.
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) Append(out, page);

    const size_t frames = samples.size() / channels;
    const size_t chunk = 4096;
    size_t done = 0;
    bool eos = false;
    while (!eos) {
        size_t n = std::min(chunk, frames - done);
        if (n == 0) {
            // Writing zero frames tells the encoder that the input has ended, so it releases what
            // it still holds and marks the last packet. Empty input comes here at once.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&vd, int(n));
            for (size_t i = 0; i < n; ++i)
                for (uint16_t c = 0; c < channels; ++c)
                    buf[c][i] = float(samples[(done + i) * channels + c]) / 32768.0f;
            vorbis_analysis_wrote(&vd, int(n));
            done += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            // No packet is taken here; with a null packet the block goes through the bitrate
            // manager, which hands out packets below.
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) {
                    Append(out, page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
        // If no end page came out after the end was signalled, the rest is flushed and the loop
        // stopped, or it would run forever.
        if (n == 0 && !eos) {
            while (ogg_stream_flush(&os, &page) != 0) Append(out, page);
            eos = true;
        }
    }
    // The block and the encoder state refer to the info, so it is cleared last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

}  // namespace sounds

namespace sounds {

namespace {

// Ogg's CRC works from the top bit down, starting at 0 with no final inversion, so a zlib-style
// CRC-32 would not match.
uint32_t OggCrc(const uint8_t* p, size_t n) {
    uint32_t crc = 0;
    for (size_t i = 0; i < n; ++i) {
        crc ^= uint32_t(p[i]) << 24;
        for (int b = 0; b < 8; ++b) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

}  // namespace

bool SetLastGranule(std::vector<uint8_t>& ogg, int64_t granule) {
    size_t at = 0, last = SIZE_MAX, lastSize = 0;
    while (at + 27 <= ogg.size() && std::equal(ogg.begin() + long(at), ogg.begin() + long(at) + 4, "OggS")) {
        // The segment table gives the body size: two segments of 255 and 10 make a page of 27 + 2
        // + 265 = 294 bytes.
        const size_t segs = ogg[at + 26];
        if (at + 27 + segs > ogg.size()) return false;
        size_t body = 0;
        for (size_t i = 0; i < segs; ++i) body += ogg[at + 27 + i];
        last = at;
        lastSize = 27 + segs + body;
        at += lastSize;
    }
    // The last page must be complete. Every false return comes before the first write, so a
    // refused stream stays unchanged.
    if (last == SIZE_MAX || last + lastSize > ogg.size()) return false;
    uint8_t* page = ogg.data() + last;
    for (int i = 0; i < 8; ++i) page[6 + i] = uint8_t(uint64_t(granule) >> (8 * i));
    // The checksum is defined over the page with its own field set to zero, so clear it before
    // computing.
    for (int i = 0; i < 4; ++i) page[22 + i] = 0;
    const uint32_t crc = OggCrc(page, lastSize);
    for (int i = 0; i < 4; ++i) page[22 + i] = uint8_t(crc >> (8 * i));
    return true;
}

}  // namespace sounds
