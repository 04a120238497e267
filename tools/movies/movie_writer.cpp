/*
 * Encodes generated pictures and a generated tone into an AVI file. WriteMovie opens the encoders,
 * creates their streams, writes the header, then sends each picture followed by enough sound to
 * keep up with it, and at the end flushes both encoders before the trailer. Writer owns the libav
 * contexts and the one packet that both streams share; the colour and tone functions depend only
 * on their arguments, so the expected content can be worked out again for any picture or sample.
 */
#include "tools/movies/movie_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <numbers>
#include <vector>

namespace tools {

// Each channel steps by its own amount and wraps at 256: picture 0 is 0x14FF1E and picture 1 is
// 0x50D778. The sequence starts over after 128 pictures.
uint32_t MovieFrameColour(int index) {
    const uint32_t r = uint32_t(index * 60 + 20) % 256, g = uint32_t(255 - (index * 40) % 256),
                   b = uint32_t(index * 90 + 30) % 256;
    return r << 16 | g << 8 | b;
}

// The phase comes from the absolute sample number, so blocks join without a jump. At 441 Hz and
// 22050 samples a second a cycle takes 50 samples, and sample 5 is 4702 at amplitude 8000.
int16_t MovieToneSample(const MovieRecipe& recipe, int64_t n) {
    const double phase = 2.0 * std::numbers::pi * recipe.toneHz * double(n) / recipe.soundRate;
    return int16_t(std::lround(recipe.amplitude * std::sin(phase)));
}

namespace {

// The pointers start out null and are filled in as WriteMovie gets on, so the destructor can clean
// up after a return at any stage.
struct Writer {
    AVFormatContext* out = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* sound = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* soundStream = nullptr;
    AVPacket* packet = av_packet_alloc();

    ~Writer() {
        avcodec_free_context(&video);
        avcodec_free_context(&sound);
        av_packet_free(&packet);
        if (out) {
            // The file handle was opened separately and has to be closed before the context that
            // points to it is freed.
            if (out->pb) avio_closep(&out->pb);
            avformat_free_context(out);
        }
    }

    // Writes out every packet the encoder has ready. Wanting more input and having reached the end
    // both count as success.
    bool Drain(AVCodecContext* codec, AVStream* stream) {
        while (true) {
            const int got = avcodec_receive_packet(codec, packet);
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
            if (got < 0) return false;
            // Times leave the encoder in its own units; writing the header may have changed the
            // stream's time base, so it is read here for each packet.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(out, packet) < 0) return false;
        }
    }

    // A null frame tells the encoder that no more will come, and Drain then collects what it still
    // held back.
    bool Send(AVCodecContext* codec, AVStream* stream, const AVFrame* frame) {
        return avcodec_send_frame(codec, frame) >= 0 && Drain(codec, stream);
    }
};

}  // namespace

bool WriteMovie(const std::string& path, const MovieRecipe& r) {
    av_log_set_level(AV_LOG_ERROR);
    Writer w;
    if (!w.packet || avformat_alloc_output_context2(&w.out, nullptr, "avi", path.c_str()) < 0) return false;

    const bool mjpeg = r.video == MovieVideo::Mjpeg;
    const AVCodec* vcodec = avcodec_find_encoder(mjpeg ? AV_CODEC_ID_MJPEG : AV_CODEC_ID_MPEG4);
    if (!vcodec || !(w.video = avcodec_alloc_context3(vcodec))) return false;
    w.video->width = r.width;
    w.video->height = r.height;
    // One tick is one picture, so a picture's timestamp is simply its index.
    w.video->time_base = AVRational{1, r.fps};
    w.video->framerate = AVRational{r.fps, 1};
    w.video->pix_fmt = mjpeg ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
    w.video->gop_size = 5;
    w.video->qmin = 2;
    w.video->qmax = 4;
    // Asks for a fixed quality instead of a bit rate, with a low quantiser of 2, which keeps the
    // solid colours close to their known values.
    w.video->flags |= AV_CODEC_FLAG_QSCALE;
    w.video->global_quality = FF_QP2LAMBDA * 2;
    // Has to be set before the encoder is opened, since that is when its headers are made.
    if (w.out->oformat->flags & AVFMT_GLOBALHEADER) w.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(w.video, vcodec, nullptr) < 0) return false;
    if (!(w.videoStream = avformat_new_stream(w.out, nullptr))) return false;
    w.videoStream->time_base = w.video->time_base;
    if (avcodec_parameters_from_context(w.videoStream->codecpar, w.video) < 0) return false;

    if (r.sound != MovieSound::None) {
        const AVCodec* acodec =
            avcodec_find_encoder(r.sound == MovieSound::Pcm ? AV_CODEC_ID_PCM_S16LE : AV_CODEC_ID_ADPCM_IMA_WAV);
        if (!acodec || !(w.sound = avcodec_alloc_context3(acodec))) return false;
        w.sound->sample_rate = r.soundRate;
        w.sound->sample_fmt = acodec->sample_fmts ? acodec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
        w.sound->ch_layout = AV_CHANNEL_LAYOUT_MONO;
        w.sound->time_base = AVRational{1, r.soundRate};
        if (avcodec_open2(w.sound, acodec, nullptr) < 0) return false;
        if (!(w.soundStream = avformat_new_stream(w.out, nullptr))) return false;
        w.soundStream->time_base = w.sound->time_base;
        if (avcodec_parameters_from_context(w.soundStream->codecpar, w.sound) < 0) return false;
    }

    // The file is opened only now, so a failure to set up an encoder leaves the path untouched.
    // The header needs both streams with their parameters filled in.
    if (avio_open(&w.out->pb, path.c_str(), AVIO_FLAG_WRITE) < 0 || avformat_write_header(w.out, nullptr) < 0)
        return false;

    AVFrame* picture = av_frame_alloc();
    AVFrame* block = av_frame_alloc();
    SwsContext* sws = sws_getContext(r.width, r.height, AV_PIX_FMT_BGR0, r.width, r.height, w.video->pix_fmt,
                                     SWS_BILINEAR, nullptr, nullptr, nullptr);
    bool ok = picture && block && sws;
    if (ok) {
        picture->format = w.video->pix_fmt;
        picture->width = r.width;
        picture->height = r.height;
        ok = av_frame_get_buffer(picture, 0) >= 0;
    }
    const int64_t totalSamples = int64_t(r.frames) * r.soundRate / r.fps;
    // PCM reports a frame size of 0 and gets blocks of 1024; an encoder with a fixed size gets its
    // own.
    const int blockSamples = w.sound && w.sound->frame_size > 0 ? w.sound->frame_size : 1024;
    int64_t samplesSent = 0;
    std::vector<uint32_t> bgr(size_t(r.width) * size_t(r.height));
    for (int i = 0; ok && i < r.frames; ++i) {
        const uint32_t c = MovieFrameColour(i);
        for (uint32_t& p : bgr) p = c;  // 0x00RRGGBB is B, G, R, X in memory
        const uint8_t* src[4] = {reinterpret_cast<const uint8_t*>(bgr.data()), nullptr, nullptr, nullptr};
        const int srcStride[4] = {r.width * 4, 0, 0, 0};
        // The encoder may still hold a reference to the last picture's buffer, so it must be made
        // writable before it is filled again.
        ok = av_frame_make_writable(picture) >= 0 &&
             sws_scale(sws, src, srcStride, 0, r.height, picture->data, picture->linesize) > 0;
        picture->pts = i;
        ok = ok && w.Send(w.video, w.videoStream, picture);
        // The sound keeps pace with the pictures, so the file interleaves.
        const int64_t soundTo = std::min(totalSamples, int64_t(i + 1) * r.soundRate / r.fps);
        while (ok && w.sound && samplesSent < soundTo) {
            const int n = int(std::min<int64_t>(blockSamples, totalSamples - samplesSent));
            // Drops the old buffer, which the encoder may still be using, and resets the fields,
            // so all of them are set again for each block.
            av_frame_unref(block);
            block->format = w.sound->sample_fmt;
            block->sample_rate = r.soundRate;
            // An encoder with a fixed frame size gets a full block even at the end, with silence
            // after the last tone sample; others get a short last block, 546 samples with the
            // defaults.
            block->nb_samples = w.sound->frame_size > 0 && !(w.sound->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE)
                                    ? w.sound->frame_size
                                    : n;
            block->ch_layout = AV_CHANNEL_LAYOUT_MONO;
            ok = av_frame_get_buffer(block, 0) >= 0;
            if (!ok) break;
            // With one channel, planar and interleaved samples lie the same way, so the first
            // plane serves both layouts.
            auto* samples = reinterpret_cast<int16_t*>(block->data[0]);
            for (int k = 0; k < block->nb_samples; ++k)
                samples[k] = samplesSent + k < totalSamples ? MovieToneSample(r, samplesSent + k) : 0;
            block->pts = samplesSent;
            ok = w.Send(w.sound, w.soundStream, block);
            samplesSent += block->nb_samples;
        }
    }
    ok = ok && w.Send(w.video, w.videoStream, nullptr);
    if (ok && w.sound) ok = w.Send(w.sound, w.soundStream, nullptr);
    // Writer does not own these three, so they are freed here whether or not the loop succeeded.
    sws_freeContext(sws);
    av_frame_free(&picture);
    av_frame_free(&block);
    return ok && av_write_trailer(w.out) >= 0;
}

}  // namespace tools
