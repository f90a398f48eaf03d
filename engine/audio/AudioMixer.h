#pragma once
// The process-wide mixer. The main thread hands it the voices of every playing source
// once per frame (Submit); an output device, or a test, pulls the mix with Mix from any
// thread. Voices keep their own render cursors between submits, so output stays smooth
// while the game-side clocks (which decide isPlaying and time) advance per frame.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class AudioMixer {
public:
    struct Voice {
        uint64_t key = 0;     // source and voice within the source
        unsigned serial = 0;  // changes on every start or seek: the cursor restarts
        std::shared_ptr<const std::vector<float>> samples;
        int channels = 1;
        int frequency = 0;
        double position = 0;  // seconds into the clip, as the game side has it now
        float gain = 1;
        float pitch = 1;
        bool loop = false;
        bool running = true;  // false while paused or waiting for a delay
    };

    static AudioMixer& Instance();

    // Main thread, once per frame: the full set of voices.
    void Submit(const std::vector<Voice>& voices, float masterVolume, bool paused);
    void Clear();

    // Renders `frames` stereo frames (left, right) at sampleRate into out, replacing its
    // contents; silence when nothing plays. Safe to call from the output's own thread.
    void Mix(float* interleavedStereo, int frames, int sampleRate);

    int voiceCount() const;

private:
    struct Playing {
        Voice voice;
        double cursor = 0;  // frames into the clip
        bool finished = false;
    };

    const Playing* Find(uint64_t key) const;

    mutable std::mutex mutex_;
    std::vector<Playing> voices_;  // by key
    std::vector<Playing> next_;    // the next set while a submit builds it (kept: no allocation)
    float master_ = 1;
    bool paused_ = false;
};

}  // namespace engine
