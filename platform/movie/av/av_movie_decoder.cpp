#include "platform/movie/av/av_movie_decoder.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <algorithm>

#include "platform/movie/av/av_handles.h"
#include "platform/movie/av/av_movie_sound_stream.h"

namespace platform::av {
namespace {

constexpr uint32_t DEFAULT_FRAME_MS = 40;

int64_t ToMs(int64_t ts, AVRational base) { return av_rescale_q(ts, base, AVRational{1, 1000}); }

}  // namespace

struct AvMovieDecoder::Impl {
    FormatPtr format;
    CodecPtr codec;
    int stream = -1;
    AVRational timeBase{1, 1000};
    int64_t startTs = 0;
    uint32_t frameMs = DEFAULT_FRAME_MS;
    PacketPtr packet{av_packet_alloc()};
    FramePtr pending{av_frame_alloc()};
    bool havePending = false;
    int64_t pendingMs = 0;
    int64_t lastMs = -1;  // the picture shown now; -1 none yet
    bool videoOver = false;
    bool flushed = false;
    SwsContext* sws = nullptr;
    std::unique_ptr<AvMovieSoundStream> sound;

    ~Impl() { sws_freeContext(sws); }

    // The next picture into `pending`; false at the stream's end.
    bool DecodeNext() {
        while (true) {
            const int got = avcodec_receive_frame(codec.get(), pending.get());
            if (got >= 0) {
                int64_t ts = pending->best_effort_timestamp;
                pendingMs = ts == AV_NOPTS_VALUE ? (lastMs < 0 ? 0 : lastMs + frameMs) : ToMs(ts - startTs, timeBase);
                pendingMs = std::max<int64_t>(pendingMs, lastMs < 0 ? 0 : lastMs);
                return true;
            }
            if (got != AVERROR(EAGAIN) || flushed) return false;
            if (!SendNextPacket(format.get(), codec.get(), packet.get(), stream)) flushed = true;
        }
    }

    bool Convert(int width, int height, uint32_t* out, size_t stride) {
        const AVFrame* f = pending.get();
        if (f->width <= 0 || f->height <= 0 || width <= 0 || height <= 0) return false;
        sws = sws_getCachedContext(sws, f->width, f->height, AVPixelFormat(f->format), width, height, AV_PIX_FMT_BGR0,
                                   SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!sws) return false;
        uint8_t* dst[4] = {reinterpret_cast<uint8_t*>(out), nullptr, nullptr, nullptr};
        const int dstStride[4] = {int(stride * 4), 0, 0, 0};
        return sws_scale(sws, f->data, f->linesize, 0, f->height, dst, dstStride) > 0;
    }
};

AvMovieDecoder::AvMovieDecoder(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
AvMovieDecoder::~AvMovieDecoder() = default;

std::unique_ptr<AvMovieDecoder> AvMovieDecoder::Open(const std::string& path) {
    auto impl = std::make_unique<Impl>();
    impl->format = OpenFormat(path);
    if (!impl->format || !impl->packet || !impl->pending) return nullptr;
    impl->sound = AvMovieSoundStream::Open(path);
    const int index = av_find_best_stream(impl->format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index >= 0 && (impl->codec = OpenCodec(impl->format->streams[index]))) {
        const AVStream* s = impl->format->streams[index];
        impl->stream = index;
        impl->timeBase = s->time_base.num > 0 && s->time_base.den > 0 ? s->time_base : AVRational{1, 1000};
        impl->startTs = s->start_time == AV_NOPTS_VALUE ? 0 : s->start_time;
        const AVRational rate = av_guess_frame_rate(impl->format.get(), const_cast<AVStream*>(s), nullptr);
        if (rate.num > 0 && rate.den > 0)
            impl->frameMs = uint32_t(std::clamp<int64_t>(av_rescale(1000, rate.den, rate.num), 1, 1000));
        // A picture stream that yields no picture at all is no movie.
        if (!impl->DecodeNext()) return nullptr;
        impl->havePending = true;
    } else {
        impl->videoOver = true;
        if (!impl->sound) return nullptr;
    }
    return std::unique_ptr<AvMovieDecoder>(new AvMovieDecoder(std::move(impl)));
}

bool AvMovieDecoder::HasVideo() const { return m_impl->stream >= 0; }

MovieSoundStream* AvMovieDecoder::Sound() const { return m_impl->sound.get(); }

bool AvMovieDecoder::PictureAt(uint32_t ms, int width, int height, uint32_t* out, size_t stride) {
    Impl& d = *m_impl;
    bool changed = false;
    while (d.havePending && (d.lastMs < 0 || d.pendingMs <= int64_t(ms))) {
        changed = d.Convert(width, height, out, stride) || changed;
        d.lastMs = d.pendingMs;
        av_frame_unref(d.pending.get());
        d.havePending = d.DecodeNext();
        if (!d.havePending) d.videoOver = true;
    }
    return changed;
}

bool AvMovieDecoder::IsOver(uint32_t ms) const {
    const Impl& d = *m_impl;
    if (!d.videoOver) return false;
    const int64_t pictureEnd = d.lastMs < 0 ? 0 : d.lastMs + d.frameMs;
    return int64_t(ms) >= pictureEnd;
}

}  // namespace platform::av
