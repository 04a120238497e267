extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>

#include "platform/audio/pcm_format.h"
#include "platform/movie/movie_decoder.h"

namespace platform {
namespace {

// The decoded sound is one mixer buffer, so it can be no longer than one.
constexpr size_t MAX_SOUND_SAMPLES = AUDIO_MAX_BUFFER_BYTES / 2;
// 25 pictures a second, used when the stream gives no usable frame rate.
constexpr uint32_t DEFAULT_FRAME_MS = 40;

// The library's free functions take the address of a pointer and null it, so these deleters pass
// the address of their own copy.
struct FormatCloser {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecFreer {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFreer {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFreer {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecFreer>;
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;

FormatPtr OpenFormat(const std::string& path) {
    // Diagnostics are for a debugger; the player shows what the caller says.
    av_log_set_level(AV_LOG_QUIET);
    AVFormatContext* raw = nullptr;
    // On failure the library frees the context itself, so raw gets an owner only after success.
    if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0) return nullptr;
    FormatPtr format(raw);
    if (avformat_find_stream_info(format.get(), nullptr) < 0) return nullptr;
    return format;
}

CodecPtr OpenCodec(const AVStream* stream) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) return nullptr;
    CodecPtr ctx(avcodec_alloc_context3(codec));
    if (!ctx || avcodec_parameters_to_context(ctx.get(), stream->codecpar) < 0) return nullptr;
    // Decoding stays on one thread, without the extra frames of delay that frame threading brings.
    ctx->thread_count = 1;
    if (avcodec_open2(ctx.get(), codec, nullptr) < 0) return nullptr;
    return ctx;
}

// With a base of 1/90000, 3600 ticks give 40 ms.
int64_t ToMs(int64_t ts, AVRational base) { return av_rescale_q(ts, base, AVRational{1, 1000}); }

// The whole sound stream as 16-bit stereo at our rate; false when it does not decode at all.
bool DecodeSound(const std::string& path, std::vector<int16_t>& out, uint16_t& channels) {
    // The file is opened a second time here, so reading the sound to its end does not move the
    // read position that the pictures use.
    FormatPtr format = OpenFormat(path);
    if (!format) return false;
    const int index = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (index < 0) return false;
    CodecPtr codec = OpenCodec(format->streams[index]);
    if (!codec || codec->sample_rate <= 0 || codec->ch_layout.nb_channels <= 0) return false;
    AVChannelLayout in{};
    // An unspecified layout carries only a channel count, so the usual layout for that count
    // stands in for it.
    if (codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&in, codec->ch_layout.nb_channels);
    else if (av_channel_layout_copy(&in, &codec->ch_layout) < 0)
        return false;
    // Mono stays mono, so the mixer plays it at full level on both sides.
    channels = codec->ch_layout.nb_channels == 1 ? 1 : 2;
    AVChannelLayout layout;
    av_channel_layout_default(&layout, channels);
    SwrContext* swr = nullptr;
    const bool made = swr_alloc_set_opts2(&swr, &layout, AV_SAMPLE_FMT_S16, MOVIE_SOUND_RATE, &in, codec->sample_fmt,
                                          codec->sample_rate, 0, nullptr) >= 0 &&
                      swr_init(swr) >= 0;
    // The resampler has its own copy of the layout, so this one is released whether or not the
    // setup worked.
    av_channel_layout_uninit(&in);
    if (!made) {
        // The context may exist although swr_init failed; swr_free also accepts null.
        swr_free(&swr);
        return false;
    }
    PacketPtr packet(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    std::vector<int16_t> chunk;
    // Resamples one frame and appends the result to out; a null frame flushes the samples the
    // resampler still holds.
    auto take = [&](const AVFrame* f) {
        // This is an upper bound that counts buffered samples as well; swr_convert returns the
        // real number per channel.
        const int room = swr_get_out_samples(swr, f ? f->nb_samples : 0);
        if (room <= 0) return;
        chunk.resize(size_t(room) * channels);
        auto* dst = reinterpret_cast<uint8_t*>(chunk.data());
        const int got = swr_convert(swr, &dst, room, f ? const_cast<const uint8_t**>(f->extended_data) : nullptr,
                                    f ? f->nb_samples : 0);
        if (got <= 0) return;
        // Cuts the chunk to the room left under the cap. The inner min keeps the unsigned
        // subtraction from wrapping.
        const size_t n = std::min(size_t(got) * channels, MAX_SOUND_SAMPLES - std::min(out.size(), MAX_SOUND_SAMPLES));
        out.insert(out.end(), chunk.begin(), chunk.begin() + std::ptrdiff_t(n));
    };
    auto drain = [&] {
        while (avcodec_receive_frame(codec.get(), frame.get()) >= 0) {
            // The resampler is set up for one layout, rate and sample format, so a frame that
            // differs is dropped rather than misread.
            if (frame->ch_layout.nb_channels == codec->ch_layout.nb_channels && frame->sample_rate == codec->sample_rate &&
                frame->format == codec->sample_fmt)
                take(frame.get());
            av_frame_unref(frame.get());
        }
    };
    while (out.size() < MAX_SOUND_SAMPLES && av_read_frame(format.get(), packet.get()) >= 0) {
        if (packet->stream_index == index && avcodec_send_packet(codec.get(), packet.get()) >= 0) drain();
        av_packet_unref(packet.get());
    }
    // The null packet makes the decoder give out the frames it holds back. The resampler is
    // flushed only after them, since its tail belongs behind the last frame.
    avcodec_send_packet(codec.get(), nullptr);
    drain();
    take(nullptr);
    swr_free(&swr);
    return true;
}

}  // namespace

// The state behind a MovieDecoder: the whole sound, decoded in advance, and the pictures, decoded
// one ahead. `pending` holds the next picture and pendingMs its time, while havePending tells
// whether it is valid; lastMs is the time of the picture already handed out.
struct MovieDecoder::Impl {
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
    std::vector<int16_t> sound;
    uint16_t channels = 2;

    // sws is a raw pointer that Convert reuses from picture to picture; null, when nothing was
    // converted, is accepted.
    ~Impl() { sws_freeContext(sws); }

    // The next picture into `pending`; false at the stream's end.
    bool DecodeNext() {
        // Asks for a picture first and feeds packets only when the decoder wants more, because a
        // packet may yield no picture or several. Once flushed, there is nothing left to feed and
        // the loop ends.
        while (true) {
            const int got = avcodec_receive_frame(codec.get(), pending.get());
            if (got >= 0) {
                int64_t ts = pending->best_effort_timestamp;
                // Times count from the stream's start. A picture without a timestamp follows the
                // last one by frameMs: after 80 with 40 ms frames it gets 120.
                pendingMs = ts == AV_NOPTS_VALUE ? (lastMs < 0 ? 0 : lastMs + frameMs) : ToMs(ts - startTs, timeBase);
                // Times never run backwards: a picture stamped before the last one takes that
                // one's time, and one before the start takes 0.
                pendingMs = std::max<int64_t>(pendingMs, lastMs < 0 ? 0 : lastMs);
                return true;
            }
            if (got != AVERROR(EAGAIN) || flushed) return false;
            bool sent = false;
            // Skips packets of other streams and packets the decoder refuses, until one is
            // accepted or the file ends.
            while (!sent) {
                if (av_read_frame(format.get(), packet.get()) < 0) {
                    avcodec_send_packet(codec.get(), nullptr);
                    flushed = true;
                    break;
                }
                if (packet->stream_index == stream) sent = avcodec_send_packet(codec.get(), packet.get()) >= 0;
                av_packet_unref(packet.get());
            }
        }
    }

    bool Convert(int width, int height, uint32_t* out, size_t stride) {
        const AVFrame* f = pending.get();
        if (f->width <= 0 || f->height <= 0 || width <= 0 || height <= 0) return false;
        // Returns the same context while sizes and format stay the same, and otherwise frees it
        // and makes a new one, so the result must replace sws.
        sws = sws_getCachedContext(sws, f->width, f->height, AVPixelFormat(f->format), width, height, AV_PIX_FMT_BGR0,
                                   SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!sws) return false;
        uint8_t* dst[4] = {reinterpret_cast<uint8_t*>(out), nullptr, nullptr, nullptr};
        // stride counts pixels of four bytes: 800 gives 3200 bytes a row.
        const int dstStride[4] = {int(stride * 4), 0, 0, 0};
        return sws_scale(sws, f->data, f->linesize, 0, f->height, dst, dstStride) > 0;
    }
};

MovieDecoder::MovieDecoder(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
// Defined here because the unique_ptr can destroy Impl only where Impl is complete.
MovieDecoder::~MovieDecoder() = default;

std::unique_ptr<MovieDecoder> MovieDecoder::Open(const std::string& path) {
    auto impl = std::make_unique<Impl>();
    impl->format = OpenFormat(path);
    if (!impl->format || !impl->packet || !impl->pending) return nullptr;
    const bool hasSound = DecodeSound(path, impl->sound, impl->channels);
    const int index = av_find_best_stream(impl->format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    // When the picture codec cannot be opened, stream stays -1, so HasVideo is false and the file
    // can still open for its sound alone.
    if (index >= 0 && (impl->codec = OpenCodec(impl->format->streams[index]))) {
        const AVStream* s = impl->format->streams[index];
        impl->stream = index;
        impl->timeBase = s->time_base.num > 0 && s->time_base.den > 0 ? s->time_base : AVRational{1, 1000};
        impl->startTs = s->start_time == AV_NOPTS_VALUE ? 0 : s->start_time;
        // The frame time is the inverse of the rate, held to 1 to 1000 ms: 25/1 gives 40,
        // 30000/1001 gives 33.
        const AVRational rate = av_guess_frame_rate(impl->format.get(), const_cast<AVStream*>(s), nullptr);
        if (rate.num > 0 && rate.den > 0)
            impl->frameMs = uint32_t(std::clamp<int64_t>(av_rescale(1000, rate.den, rate.num), 1, 1000));
        // A picture stream that yields no picture at all is no movie.
        if (!impl->DecodeNext()) return nullptr;
        impl->havePending = true;
    } else {
        impl->videoOver = true;
        // DecodeSound can succeed without yielding a sample, so the emptiness is checked as well.
        if (!hasSound || impl->sound.empty()) return nullptr;
    }
    return std::unique_ptr<MovieDecoder>(new MovieDecoder(std::move(impl)));
}

bool MovieDecoder::HasVideo() const { return m_impl->stream >= 0; }

const std::vector<int16_t>& MovieDecoder::Sound() const { return m_impl->sound; }

uint16_t MovieDecoder::SoundChannels() const { return m_impl->channels; }

uint32_t MovieDecoder::SoundMs() const {
    // The vector counts samples of all channels, so it is divided by channels first, which is 1 or
    // 2; the product is 64-bit so that long sound does not overflow.
    return uint32_t(uint64_t(m_impl->sound.size() / m_impl->channels) * 1000 / MOVIE_SOUND_RATE);
}

// Draws into out when a new picture is due by ms and tells whether it did. Decoding only goes
// forward, so a later call with a smaller ms leaves out as it is.
bool MovieDecoder::PictureAt(uint32_t ms, int width, int height, uint32_t* out, size_t stride) {
    Impl& d = *m_impl;
    bool changed = false;
    // The first picture is drawn whatever its time. After that, with 40 shown and 40 ms frames, a
    // call for 125 runs through 80 and 120 and keeps 160 pending.
    while (d.havePending && (d.lastMs < 0 || d.pendingMs <= int64_t(ms))) {
        // Convert stands before the || so that it runs even when an earlier picture has already
        // set changed.
        changed = d.Convert(width, height, out, stride) || changed;
        d.lastMs = d.pendingMs;
        av_frame_unref(d.pending.get());
        d.havePending = d.DecodeNext();
        if (!d.havePending) d.videoOver = true;
    }
    return changed;
}

bool MovieDecoder::IsOver(uint32_t ms) const {
    const Impl& d = *m_impl;
    // PictureAt sets videoOver when the decoder runs out, so a movie with pictures is over only
    // after PictureAt has reached the last one.
    if (!d.videoOver) return false;
    // The last picture keeps its full frame time: shown at 960 with 40 ms frames, it ends at 1000.
    // Without pictures this is 0 and the sound's length decides.
    const int64_t pictureEnd = d.lastMs < 0 ? 0 : d.lastMs + d.frameMs;
    return int64_t(ms) >= pictureEnd && ms >= SoundMs();
}

}  // namespace platform
