#pragma once
// Sound data: interleaved float samples with a frequency and a channel count. Clips are
// shared assets (std::shared_ptr), decoded from WAV or OGG bytes or made in code.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<AudioClip>;

class AudioClip {
public:
    // A silent clip of lengthSamples frames.
    static AudioClipPtr Create(std::string name, int lengthSamples, int channels, int frequency);
    // Takes interleaved samples (frames = size / channels).
    static AudioClipPtr FromSamples(std::string name, std::vector<float> interleaved, int channels,
                                    int frequency);

    // Placeholder sounds and music made in code (mono, with a short fade at both ends so
    // that they do not click).
    static AudioClipPtr Tone(std::string name, float hz, float seconds, float amplitude = 0.5f,
                             int frequency = 22050);
    static AudioClipPtr Chord(std::string name, const std::vector<float>& hz, float seconds,
                              float amplitude = 0.5f, int frequency = 22050);
    // White noise from its own seeded generator (the engine's random source is not touched).
    static AudioClipPtr Noise(std::string name, float seconds, float amplitude = 0.5f, uint32_t seed = 1,
                              int frequency = 22050);
    // The clips one after another (they must share channels and frequency; others are skipped).
    static AudioClipPtr Concat(std::string name, const std::vector<AudioClipPtr>& parts);

    // Decoding. Bad or unsupported data logs an error and gives null.
    static AudioClipPtr DecodeWAV(std::string name, const uint8_t* data, size_t size);
    static AudioClipPtr DecodeOGG(std::string name, const uint8_t* data, size_t size);
    // WAV ("RIFF") or OGG ("OggS") by the first bytes.
    static AudioClipPtr Decode(std::string name, const uint8_t* data, size_t size);
    static AudioClipPtr Decode(std::string name, const std::vector<uint8_t>& bytes) {
        return Decode(std::move(name), bytes.data(), bytes.size());
    }
    // A missing file gives null and an error line.
    static AudioClipPtr LoadFile(const std::filesystem::path& path);
    // A packaged resource by name ("music/drive" finds "music/drive.ogg"); named after the
    // name's last segment. A missing resource gives null without a log line.
    static AudioClipPtr Load(std::string_view resourceName);

    const std::string& name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    float length() const { return frequency_ > 0 ? static_cast<float>(samples_) / frequency_ : 0.0f; }
    // Frames (samples per channel).
    int samples() const { return samples_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }

    // Interleaved samples from frame offsetSamples on; false when out of range.
    bool GetData(std::vector<float>& out, int offsetSamples) const;
    // Writes interleaved samples at frame offsetSamples (cut at the clip's end).
    bool SetData(const std::vector<float>& data, int offsetSamples);

    // The sample block the mixer reads; SetData swaps in a new block, so a block handed
    // to the mixer never changes under it.
    std::shared_ptr<const std::vector<float>> data() const { return data_; }

private:
    AudioClip(std::string name, std::vector<float> data, int channels, int frequency);
    // A new clip on the same sample block.
    static AudioClipPtr Renamed(std::string name, const AudioClip& from);

    std::string name_;
    std::shared_ptr<const std::vector<float>> data_;
    int samples_ = 0;
    int channels_ = 1;
    int frequency_ = 0;
};

}  // namespace engine
