#pragma once
// What the video player needs of a decoder: open a file, its frames in order as RGBA
// rows from the top, a seek, and the whole audio track (an intro clip is short).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct VideoFrame {
    double time = 0;            // presentation time in seconds
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, top row first
};

struct DecodedAudio {
    std::vector<float> interleaved;
    int channels = 0;
    int frequency = 0;
};

class IVideoDecoder {
public:
    virtual ~IVideoDecoder() = default;
    // False with a reason when the file is missing, not a video or has no decodable video.
    virtual bool Open(const std::string& path, std::string& error) = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual double length() const = 0;
    // The next frame in presentation order; false at the end, or with `error` set on a fault.
    virtual bool NextFrame(VideoFrame& frame, std::string& error) = 0;
    // Back or forward to the key frame at or before `seconds`; frames then continue from it.
    virtual bool Seek(double seconds, std::string& error) = 0;
    // The first audio track resampled to float; empty when there is none.
    virtual DecodedAudio DecodeAudio(std::string& error) = 0;
};

using VideoDecoderFactory = std::unique_ptr<IVideoDecoder> (*)();

}  // namespace platform
