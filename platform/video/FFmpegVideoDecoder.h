#pragma once
// Decodes with FFmpeg (libavformat, libavcodec, libswscale, libswresample). The file is
// outside data: sizes and the audio length are capped, every call checks its result.
#include "platform/video/IVideoDecoder.h"

namespace platform {

class FFmpegVideoDecoder : public IVideoDecoder {
public:
    static constexpr int kMaxDimension = 4096;
    static constexpr double kMaxAudioSeconds = 120.0;
    static constexpr int kOutputFrequency = 44100;

    FFmpegVideoDecoder();
    ~FFmpegVideoDecoder() override;

    bool Open(const std::string& path, std::string& error) override;
    int width() const override;
    int height() const override;
    double length() const override;
    bool NextFrame(VideoFrame& frame, std::string& error) override;
    bool Seek(double seconds, std::string& error) override;
    DecodedAudio DecodeAudio(std::string& error) override;

    static std::unique_ptr<IVideoDecoder> Make();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
