#pragma once
// Game-side audio on the main thread: advances every source once per frame by the
// unscaled frame time and hands the mixer the voices that sound. Only the sources with
// a clip or a one-shot under way are looked at: a source joins that list when it starts
// (Play, PlayOneShot, or taken in while already started) and leaves it at the first pass
// that finds it stopped, ended or destroyed.
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

class AudioSource;
class AudioListener;

class AudioSystem : public WorldSystem {
public:
    // A new world starts with a silent mixer.
    AudioSystem();
    ~AudioSystem() override;

    void AddSource(AudioSource* source);
    // A taken-in source that started (from AudioSource).
    void Wake(AudioSource* source);
    void AddListener(AudioListener* listener);
    // The first enabled listener on an active object, or nullptr.
    AudioListener* activeListener() const;

    // Distance attenuation of a source for the active listener (1 for flat sources).
    float Attenuation(const AudioSource& source) const;

    void EndFrame() override;
    // Hands the mixer the current voices without advancing time (done by EndFrame).
    void SubmitVoices();

    // Walks every source taken in, as before the list of live ones: the same frames the
    // slow way, to check the list against.
    bool walkAllSources = false;
    int liveListSize() const { return static_cast<int>(live_.size()); }

private:
    template <class F>
    void ForEachSource(F&& f);

    float Attenuation(const AudioSource& source, const AudioListener* listener) const;

    std::vector<Ref<AudioSource>> sources_;  // every source taken in (gone ones pruned now and then)
    size_t prunedSize_ = 0;
    std::vector<Ref<AudioSource>> live_;     // started ones, in the order they started
    std::vector<Ref<AudioListener>> listeners_;
    std::vector<AudioMixer::Voice> voices_;  // the frame's voices, kept between frames
};

void RegisterAudioClasses();

}  // namespace engine
