#pragma once
// A decoder without a file, for tests and headless runs: plain-coloured frames at a fixed
// rate for a fixed length, an open that can fail, and a fault at a set time.
#include <optional>

#include "platform/video/IVideoDecoder.h"

namespace platform {

class ScriptedVideoDecoder : public IVideoDecoder {
public:
    struct Script {
        double length = 3.0;
        double frameRate = 25.0;
        int width = 16;
        int height = 9;
        bool failOpen = false;
        std::optional<double> failAt;  // a decoding fault at the first frame at or after this time
        bool withAudio = true;
    };
    static Script& NextScript();  // what the next decoder made by Make() follows
    static std::unique_ptr<IVideoDecoder> Make();

    explicit ScriptedVideoDecoder(Script script) : script_(script) {}

    bool Open(const std::string& path, std::string& error) override;
    int width() const override { return script_.width; }
    int height() const override { return script_.height; }
    double length() const override { return script_.length; }
    bool NextFrame(VideoFrame& frame, std::string& error) override;
    bool Seek(double seconds, std::string& error) override;
    DecodedAudio DecodeAudio(std::string& error) override;

private:
    Script script_;
    int next_ = 0;
};

}  // namespace platform
