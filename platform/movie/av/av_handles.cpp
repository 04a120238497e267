extern "C" {
#include <libavutil/log.h>
}

#include "platform/movie/av/av_handles.h"

namespace platform::av {

FormatPtr OpenFormat(const std::string& path) {
    // Diagnostics are for a debugger; the player shows what the caller says.
    av_log_set_level(AV_LOG_QUIET);
    AVFormatContext* raw = nullptr;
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
    ctx->thread_count = 1;
    if (avcodec_open2(ctx.get(), codec, nullptr) < 0) return nullptr;
    return ctx;
}

bool SendNextPacket(AVFormatContext* format, AVCodecContext* codec, AVPacket* packet, int stream) {
    for (;;) {
        if (av_read_frame(format, packet) < 0) {
            avcodec_send_packet(codec, nullptr);
            return false;
        }
        const bool sent = packet->stream_index == stream && avcodec_send_packet(codec, packet) >= 0;
        av_packet_unref(packet);
        if (sent) return true;
    }
}

}  // namespace platform::av
