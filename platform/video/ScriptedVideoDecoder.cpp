/*
 * Makes up shaded frames and silent audio from its own copy of a Script, so playback can run
 * without a media file. Position is a single frame index, next_: Open rewinds it, NextFrame turns
 * it into a time and Seek sets it from one.
 */
#include "platform/video/ScriptedVideoDecoder.h"

#include <cmath>

#include "engine/core/World.h"

namespace platform {

ScriptedVideoDecoder::Script& ScriptedVideoDecoder::NextScript() {
    static Script script;
    static bool registered = false;
    if (!registered) {
        registered = true;
        engine::ResetRegistry::Add([] { script = Script{}; });
    }
    return script;
}

std::unique_ptr<IVideoDecoder> ScriptedVideoDecoder::Make() {
    return std::make_unique<ScriptedVideoDecoder>(NextScript());
}

bool ScriptedVideoDecoder::Open(const std::string& path, std::string& error) {
    if (script_.failOpen) {
        error = "cannot open \"" + path + "\": scripted failure";
        return false;
    }
    next_ = 0;
    return true;
}

bool ScriptedVideoDecoder::NextFrame(VideoFrame& frame, std::string& error) {
    const double t = next_ / script_.frameRate;
    // The end is tested before the fault, so a failAt at or past the length has no effect. At 25
    // frames per second and length 3.0, frames 0 to 74 are given and index 75 ends the clip.
    if (t >= script_.length)
        return false;
    if (script_.failAt && t >= *script_.failAt) {
        error = "decoding failed: scripted failure";
        return false;
    }
    frame.time = t;
    frame.rgba.assign(static_cast<size_t>(script_.width) * script_.height * 4, 0);
    // The shade wraps at 256: frame 37 gives 259 % 256 = 3.
    const uint8_t shade = static_cast<uint8_t>(next_ * 7 % 256);
    for (size_t i = 0; i < frame.rgba.size(); i += 4) {
        frame.rgba[i] = shade;
        frame.rgba[i + 1] = 128;
        frame.rgba[i + 2] = 255 - shade;
        frame.rgba[i + 3] = 255;
    }
    ++next_;
    return true;
}

bool ScriptedVideoDecoder::Seek(double seconds, std::string&) {
    // Rounds down to a frame at or before the time: 1.03 s at 25 per second is 25.75, so frame 25.
    next_ = static_cast<int>(std::floor(std::max(0.0, seconds) * script_.frameRate));
    return true;
}

DecodedAudio ScriptedVideoDecoder::DecodeAudio(std::string&) {
    DecodedAudio audio;
    if (!script_.withAudio)
        return audio;
    audio.channels = 1;
    audio.frequency = 8000;
    audio.interleaved.assign(static_cast<size_t>(script_.length * audio.frequency), 0.0f);
    return audio;
}

}  // namespace platform
