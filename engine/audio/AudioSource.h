#pragma once
// Plays clips on its object. Playback runs in real time (not scaled by the time scale):
// once per frame the audio system advances each source by the frame's unscaled time
// times its pitch, ends a non-looping clip at its end (isPlaying false, time 0) and wraps
// a looping one. The sound itself comes from the mixer.
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1 };

class AudioSource : public Behaviour {
public:
    AudioSource();
    ~AudioSource() override;

    const AudioClipPtr& clip() const { return clip_; }
    // A different clip stops the running playback (one-shots go on).
    void SetClip(AudioClipPtr clip);

    float volume = 1;  // 0..1
    float pitch = 1;   // playback speed; below 0 counts as 0
    bool loop = false;
    bool mute = false;  // still advances, silently
    bool playOnAwake = true;
    bool ignoreListenerPause = false;
    float spatialBlend = 0;  // 0: flat, 1: attenuated by the distance to the listener
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float minDistance = 1;
    float maxDistance = 500;
    int priority = 128;  // kept for callers; every source is mixed

    // Seconds into the clip; setting seeks (clamped to the clip).
    float time() const { return static_cast<float>(time_); }
    void SetTime(float seconds);
    int timeSamples() const;
    void SetTimeSamples(int samples);

    // The clip or a one-shot is playing (true while a delayed start waits, false when paused).
    bool isPlaying() const;

    // From the start when already playing or paused; a stopped source starts where its
    // time was set. Without a clip nothing happens.
    void Play();
    void PlayDelayed(float seconds);
    // Plays a clip over whatever else plays, at volume x volumeScale; Stop ends it too.
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();

    // Main thread, once per frame (the audio system).
    void Advance(double seconds);
    struct OneShot {
        AudioClipPtr clip;
        float volumeScale = 1;
        double time = 0;
        uint32_t id = 0;
    };
    const std::vector<OneShot>& oneShots() const { return oneShots_; }
    unsigned serial() const { return serial_; }
    bool running() const { return playing_ && !paused_ && delay_ <= 0; }
    bool paused() const { return paused_; }
    // Has a clip or a one-shot under way (paused or not): the audio system looks at it.
    bool live() const { return playing_ || !oneShots_.empty(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void describe(ClassBuilder<AudioSource>&) {}

private:
    friend class AudioSystem;
    // Tells the system that the source has something under way (once until it drops it).
    void Wake();

    AudioSystem* system_ = nullptr;  // set when the system takes the source in (Awake)
    bool listed_ = false;            // in the system's list of live sources
    AudioClipPtr clip_;
    double time_ = 0;
    double delay_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    unsigned serial_ = 0;
    uint32_t nextOneShot_ = 1;
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
