#include "platform/movie/av/av_movie_sound_stream.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/movie/av/av_handles.h"

namespace platform::av {

struct AvMovieSoundStream::Impl {
    FormatPtr format;
    CodecPtr codec;
    int stream = -1;
    SwrContext* swr = nullptr;
    PacketPtr packet{av_packet_alloc()};
    FramePtr frame{av_frame_alloc()};
    uint16_t channels = 2;
    std::vector<int16_t> ready;  // converted samples not handed out yet, from readyAt
    size_t readyAt = 0;
    uint64_t framesRead = 0;
    bool sentEnd = false;  // the decoder was told the stream ended
    bool over = false;     // nothing more comes

    ~Impl() { swr_free(&swr); }

    bool MakeResampler() {
        AVChannelLayout in{};
        if (codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&in, codec->ch_layout.nb_channels);
        else if (av_channel_layout_copy(&in, &codec->ch_layout) < 0)
            return false;
        // Mono stays mono, so the mixer plays it at full level on both sides.
        channels = codec->ch_layout.nb_channels == 1 ? 1 : 2;
        AVChannelLayout layout;
        av_channel_layout_default(&layout, channels);
        const bool made = swr_alloc_set_opts2(&swr, &layout, AV_SAMPLE_FMT_S16, MOVIE_SOUND_RATE, &in,
                                              codec->sample_fmt, codec->sample_rate, 0, nullptr) >= 0 &&
                          swr_init(swr) >= 0;
        av_channel_layout_uninit(&in);
        return made;
    }

    // Converts a decoded frame (null: what the resampler still holds) onto `ready`.
    void Take(const AVFrame* f) {
        const int room = swr_get_out_samples(swr, f ? f->nb_samples : 0);
        if (room <= 0) return;
        const size_t at = ready.size();
        ready.resize(at + size_t(room) * channels);
        auto* dst = reinterpret_cast<uint8_t*>(ready.data() + at);
        const int got = swr_convert(swr, &dst, room, f ? const_cast<const uint8_t**>(f->extended_data) : nullptr,
                                    f ? f->nb_samples : 0);
        ready.resize(at + size_t(std::max(got, 0)) * channels);
    }

    // Decodes until `ready` holds more samples or nothing more comes; false then.
    bool DecodeMore() {
        while (!over) {
            const int got = avcodec_receive_frame(codec.get(), frame.get());
            if (got >= 0) {
                // A frame whose layout or rate changed midway is skipped, as the resampler was made for the first.
                const bool same = frame->ch_layout.nb_channels == codec->ch_layout.nb_channels &&
                                  frame->sample_rate == codec->sample_rate && frame->format == codec->sample_fmt;
                const size_t before = ready.size();
                if (same) Take(frame.get());
                av_frame_unref(frame.get());
                if (ready.size() > before) return true;
                continue;
            }
            if (got != AVERROR(EAGAIN)) {
                // The decoder is drained: what the resampler holds is the last of the sound.
                over = true;
                const size_t before = ready.size();
                Take(nullptr);
                return ready.size() > before;
            }
            if (sentEnd) {
                over = true;
                return false;
            }
            if (!SendNextPacket(format.get(), codec.get(), packet.get(), stream)) sentEnd = true;
        }
        return false;
    }
};

AvMovieSoundStream::AvMovieSoundStream(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
AvMovieSoundStream::~AvMovieSoundStream() = default;

std::unique_ptr<AvMovieSoundStream> AvMovieSoundStream::Open(const std::string& path) {
    auto impl = std::make_unique<Impl>();
    if (!impl->packet || !impl->frame) return nullptr;
    impl->format = OpenFormat(path);
    if (!impl->format) return nullptr;
    impl->stream = av_find_best_stream(impl->format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (impl->stream < 0) return nullptr;
    impl->codec = OpenCodec(impl->format->streams[impl->stream]);
    const AVCodecContext* c = impl->codec.get();
    if (!c || c->sample_rate <= 0 || c->ch_layout.nb_channels <= 0 || !impl->MakeResampler()) return nullptr;
    // A sound that gives no sample at all is no sound.
    if (!impl->DecodeMore()) return nullptr;
    return std::unique_ptr<AvMovieSoundStream>(new AvMovieSoundStream(std::move(impl)));
}

uint16_t AvMovieSoundStream::Channels() const { return m_impl->channels; }

uint64_t AvMovieSoundStream::FramesRead() const { return m_impl->framesRead; }

size_t AvMovieSoundStream::Read(int16_t* out, size_t frames) {
    Impl& s = *m_impl;
    size_t done = 0;
    while (done < frames) {
        if (s.readyAt == s.ready.size()) {
            s.ready.clear();
            s.readyAt = 0;
            if (!s.DecodeMore()) break;
        }
        const size_t n = std::min((s.ready.size() - s.readyAt) / s.channels, frames - done);
        std::memcpy(out + done * s.channels, s.ready.data() + s.readyAt, n * s.channels * sizeof(int16_t));
        s.readyAt += n * s.channels;
        done += n;
    }
    s.framesRead += done;
    return done;
}

}  // namespace platform::av
