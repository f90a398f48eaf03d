/*
 * Decodes a local video file with FFmpeg into RGBA pictures and, separately, its audio into
 * interleaved float samples. Open must succeed first: it builds the demuxer, decoder and scaler
 * that NextFrame and Seek share through Impl. NextFrame pulls one picture per call, feeding
 * packets as the decoder asks for them; Seek moves the same read position. DecodeAudio opens the
 * file a second time and decodes the track in one go, so it can run between NextFrame calls.
 */
#include "platform/video/FFmpegVideoDecoder.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace platform {

namespace {

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return text;
}

// FFmpeg's free function nulls the pointer it is given; here that is just the local copy.
struct CodecDeleter {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
using CodecPtr = std::unique_ptr<AVCodecContext, CodecDeleter>;

// Opens the decoder of one stream; null with a reason when there is none fit.
CodecPtr OpenCodec(AVStream* stream, std::string& error) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) {
        error = "no decoder for the stream's codec";
        return nullptr;
    }
    CodecPtr ctx(avcodec_alloc_context3(codec));
    if (!ctx) {
        error = "out of memory";
        return nullptr;
    }
    // The parameters, such as size and codec setup data, must be in the context before it is
    // opened. A failure here skips the opening and shares the error path below.
    int rc = avcodec_parameters_to_context(ctx.get(), stream->codecpar);
    if (rc >= 0) {
        ctx->thread_count = 1;  // decoding stays on the calling thread
        rc = avcodec_open2(ctx.get(), codec, nullptr);
    }
    if (rc < 0) {
        error = "cannot open the decoder: " + AvError(rc);
        return nullptr;
    }
    return ctx;
}

}  // namespace

// State of one opened file. Open replaces the whole object, so nothing of an earlier file carries
// over.
struct FFmpegVideoDecoder::Impl {
    std::string path;
    AVFormatContext* format = nullptr;
    CodecPtr video;
    int videoIndex = -1;
    int audioIndex = -1;
    SwsContext* sws = nullptr;
    // May be null when memory runs out; Open checks both allocations before using them.
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // True once the decoder has been told that no more packets come; Seek clears it.
    bool drained = false;
    // In seconds; 0 when the file does not tell.
    double length = 0;

    // These calls accept null, so an Open that failed halfway is cleaned up here too. The codec
    // context goes afterwards, as a member; it holds its own copy of the stream parameters.
    ~Impl() {
        sws_freeContext(sws);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avformat_close_input(&format);
    }

    // Seconds from the stream's start. With a time base of 1/90000, a start of 9000 and a
    // timestamp of 99000, the result is 90000 / 90000 = 1.0. A frame without a timestamp gets 0.
    double FrameTime(const AVFrame* f) const {
        const int64_t pts = f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp : f->pts;
        if (pts == AV_NOPTS_VALUE)
            return 0;
        AVStream* s = format->streams[videoIndex];
        const double start = s->start_time != AV_NOPTS_VALUE ? static_cast<double>(s->start_time) : 0.0;
        return (static_cast<double>(pts) - start) * av_q2d(s->time_base);
    }
};

FFmpegVideoDecoder::FFmpegVideoDecoder() : impl_(std::make_unique<Impl>()) {}
FFmpegVideoDecoder::~FFmpegVideoDecoder() = default;

std::unique_ptr<IVideoDecoder> FFmpegVideoDecoder::Make() {
    return std::make_unique<FFmpegVideoDecoder>();
}

bool FFmpegVideoDecoder::Open(const std::string& path, std::string& error) {
    impl_ = std::make_unique<Impl>();
    impl_->path = path;
    if (!impl_->packet || !impl_->frame) {
        error = "out of memory";
        return false;
    }
    // Only local files: the "file" protocol, never a network or device address.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    int rc = avformat_open_input(&impl_->format, path.c_str(), nullptr, &options);
    // FFmpeg leaves the options it did not use in the dictionary, which remains ours to free, on
    // failure too.
    av_dict_free(&options);
    if (rc < 0) {
        impl_->format = nullptr;
        error = "cannot open \"" + path + "\": " + AvError(rc);
        return false;
    }
    rc = avformat_find_stream_info(impl_->format, nullptr);
    if (rc < 0) {
        error = "cannot read the streams of \"" + path + "\": " + AvError(rc);
        return false;
    }
    impl_->videoIndex = av_find_best_stream(impl_->format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (impl_->videoIndex < 0) {
        error = "\"" + path + "\" has no video stream";
        return false;
    }
    // A negative index is no error: the video simply has no sound, and DecodeAudio checks for it.
    impl_->audioIndex = av_find_best_stream(impl_->format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    impl_->video = OpenCodec(impl_->format->streams[impl_->videoIndex], error);
    if (!impl_->video)
        return false;
    const int w = impl_->video->width, h = impl_->video->height;
    // Checked before the scaler is made and before NextFrame sizes a buffer from these numbers.
    if (w <= 0 || h <= 0 || w > kMaxDimension || h > kMaxDimension) {
        error = "unsupported picture size " + std::to_string(w) + "x" + std::to_string(h);
        return false;
    }
    // Source and target have the same size, so this converts the pixel format without scaling.
    impl_->sws = sws_getContext(w, h, impl_->video->pix_fmt, w, h, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr,
                                nullptr, nullptr);
    if (!impl_->sws) {
        error = "cannot convert the picture format";
        return false;
    }
    AVStream* s = impl_->format->streams[impl_->videoIndex];
    // The stream's own duration wins; the container's is the fallback, counted in microseconds, so
    // 2500000 gives 2.5. An unset container duration is negative and fails the test.
    if (s->duration != AV_NOPTS_VALUE && s->duration > 0)
        impl_->length = static_cast<double>(s->duration) * av_q2d(s->time_base);
    else if (impl_->format->duration > 0)
        impl_->length = static_cast<double>(impl_->format->duration) / AV_TIME_BASE;
    // A zero denominator in the time base would give infinity or NaN.
    if (!std::isfinite(impl_->length) || impl_->length < 0)
        impl_->length = 0;
    return true;
}

int FFmpegVideoDecoder::width() const {
    return impl_->video ? impl_->video->width : 0;
}

int FFmpegVideoDecoder::height() const {
    return impl_->video ? impl_->video->height : 0;
}

double FFmpegVideoDecoder::length() const {
    return impl_->length;
}

// False with error untouched means the end of the stream, or that no video is open; false with a
// text means a failure.
bool FFmpegVideoDecoder::NextFrame(VideoFrame& out, std::string& error) {
    Impl& d = *impl_;
    if (!d.video)
        return false;
    while (true) {
        int rc = avcodec_receive_frame(d.video.get(), d.frame);
        if (rc == 0) {
            const int w = d.video->width, h = d.video->height;
            // The scaler and the reported size were fixed at Open, so a frame of another size
            // cannot be converted with them.
            if (d.frame->width != w || d.frame->height != h) {
                av_frame_unref(d.frame);
                error = "the picture size changed inside the stream";
                return false;
            }
            out.time = d.FrameTime(d.frame);
            // Rows are packed without padding: 640x480 takes 1228800 bytes at a stride of 2560.
            // The cast comes first so that the product is not computed in int.
            out.rgba.resize(static_cast<size_t>(w) * h * 4);
            uint8_t* dst[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
            int dstStride[4] = {w * 4, 0, 0, 0};
            sws_scale(d.sws, d.frame->data, d.frame->linesize, 0, h, dst, dstStride);
            av_frame_unref(d.frame);
            return true;
        }
        if (rc == AVERROR_EOF)
            return false;
        // EAGAIN means the decoder needs another packet before it can give a picture.
        if (rc != AVERROR(EAGAIN)) {
            error = "decoding failed: " + AvError(rc);
            return false;
        }
        if (d.drained)
            return false;
        rc = av_read_frame(d.format, d.packet);
        if (rc == AVERROR_EOF) {
            d.drained = true;
            // A null packet starts draining: pictures held back for reordering still come out,
            // then the decoder reports the end.
            avcodec_send_packet(d.video.get(), nullptr);
            continue;
        }
        if (rc < 0) {
            error = "reading failed: " + AvError(rc);
            return false;
        }
        if (d.packet->stream_index == d.videoIndex) {
            rc = avcodec_send_packet(d.video.get(), d.packet);
            // The decoder keeps its own reference to the data, so ours can go at once.
            av_packet_unref(d.packet);
            if (rc < 0 && rc != AVERROR(EAGAIN)) {
                error = "decoding failed: " + AvError(rc);
                return false;
            }
        } else {
            av_packet_unref(d.packet);
        }
    }
}

// Lands on a keyframe, normally at or before the wanted time, so the next pictures may be earlier
// than asked for; their time field tells.
bool FFmpegVideoDecoder::Seek(double seconds, std::string& error) {
    Impl& d = *impl_;
    if (!d.video)
        return false;
    AVStream* s = d.format->streams[d.videoIndex];
    const double start = s->start_time != AV_NOPTS_VALUE ? static_cast<double>(s->start_time) : 0.0;
    // The reverse of FrameTime: 1.0 s at 1/90000 with a start of 9000 gives 99000. Negative times
    // go to the start.
    const double ts = std::max(0.0, seconds) / av_q2d(s->time_base) + start;
    const int rc = av_seek_frame(d.format, d.videoIndex, static_cast<int64_t>(ts), AVSEEK_FLAG_BACKWARD);
    if (rc < 0) {
        error = "seek failed: " + AvError(rc);
        return false;
    }
    // Drops pictures of the old position and ends draining, without which the decoder would take
    // no packets after the end was reached.
    avcodec_flush_buffers(d.video.get());
    d.drained = false;
    return true;
}

// Returns an empty result with no error text when there is no audio track. Samples decoded before
// a read or decode error are kept and returned.
DecodedAudio FFmpegVideoDecoder::DecodeAudio(std::string& error) {
    DecodedAudio result;
    if (impl_->audioIndex < 0)
        return result;
    // A second demuxer of its own, so the video's read position is not disturbed.
    AVFormatContext* format = nullptr;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    int rc = avformat_open_input(&format, impl_->path.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (rc < 0) {
        error = "cannot open the audio track: " + AvError(rc);
        return result;
    }
    // Closes the demuxer on each return below. The codec is declared later and so is destroyed
    // first.
    struct FormatCloser {
        AVFormatContext*& f;
        ~FormatCloser() { avformat_close_input(&f); }
    } closeFormat{format};
    if ((rc = avformat_find_stream_info(format, nullptr)) < 0) {
        error = "cannot read the audio track: " + AvError(rc);
        return result;
    }
    const int index = impl_->audioIndex;
    // The index was found by the first demuxer, so it is checked against this one's streams before
    // use.
    if (index >= static_cast<int>(format->nb_streams)) {
        error = "the audio track went missing";
        return result;
    }
    CodecPtr codec = OpenCodec(format->streams[index], error);
    if (!codec)
        return result;
    // Mono stays mono and anything wider is mixed to stereo: 6 channels become 2.
    const int channels = std::clamp(codec->ch_layout.nb_channels, 1, 2);
    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, channels);
    SwrContext* swr = nullptr;
    rc = swr_alloc_set_opts2(&swr, &outLayout, AV_SAMPLE_FMT_FLT, kOutputFrequency, &codec->ch_layout,
                             codec->sample_fmt, codec->sample_rate, 0, nullptr);
    if (rc < 0 || !swr || (rc = swr_init(swr)) < 0) {
        swr_free(&swr);
        error = "cannot resample the audio track: " + AvError(rc);
        return result;
    }
    // Counts single floats, not sample frames, hence the factor for channels.
    const size_t maxSamples = static_cast<size_t>(kMaxAudioSeconds * kOutputFrequency) * channels;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    std::vector<float> out;
    auto drain = [&]() -> bool {
        while ((rc = avcodec_receive_frame(codec.get(), frame)) == 0) {
            // An upper bound, so room is made first and the surplus cut afterwards: in stereo, a
            // bound of 1000 with 940 delivered grows the buffer by 2000 floats, then leaves 1880.
            // A failed conversion adds none.
            const int maxOut = swr_get_out_samples(swr, frame->nb_samples);
            if (maxOut > 0) {
                const size_t at = out.size();
                out.resize(at + static_cast<size_t>(maxOut) * channels);
                uint8_t* dst = reinterpret_cast<uint8_t*>(out.data() + at);
                const int got = swr_convert(
                    swr, &dst, maxOut, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
                out.resize(at + static_cast<size_t>(std::max(got, 0)) * channels);
            }
            av_frame_unref(frame);
            if (out.size() > maxSamples) {
                out.resize(maxSamples);
                return false;
            }
        }
        // True when the decoder wants more packets; its end, an error or the length cap gives
        // false and stops the reading loop.
        return rc == AVERROR(EAGAIN);
    };
    bool going = packet && frame;
    while (going && av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == index && avcodec_send_packet(codec.get(), packet) >= 0)
            going = drain();
        av_packet_unref(packet);
    }
    // Skipped after an early stop; otherwise fetches the frames the decoder still holds.
    if (going) {
        avcodec_send_packet(codec.get(), nullptr);
        drain();
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    swr_free(&swr);
    result.interleaved = std::move(out);
    result.channels = channels;
    result.frequency = kOutputFrequency;
    return result;
}

}  // namespace platform
