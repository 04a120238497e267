#pragma once
// Owning handles of libavformat and libavcodec objects, and the opening steps
// the movie's pictures and its sound share. Inside the movie module only.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <memory>
#include <string>

namespace platform::av {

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

// The file with its streams probed; null when it is no container libavformat reads.
FormatPtr OpenFormat(const std::string& path);
// A single-threaded decoder of the stream; null when it has none that opens.
CodecPtr OpenCodec(const AVStream* stream);
// Reads packets until one of the stream reaches the decoder. At the end of
// the file the decoder is told to drain instead, and the answer is false.
bool SendNextPacket(AVFormatContext* format, AVCodecContext* codec, AVPacket* packet, int stream);

}  // namespace platform::av
