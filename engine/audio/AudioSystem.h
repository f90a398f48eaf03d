#pragma once
// Game-side audio on the main thread: advances every source once per frame by the
// unscaled frame time and hands the mixer the voices that sound.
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
    void AddListener(AudioListener* listener);
    // The first enabled listener on an active object, or nullptr.
    AudioListener* activeListener() const;

    // Distance attenuation of a source for the active listener (1 for flat sources).
    float Attenuation(const AudioSource& source) const;

    void EndFrame() override;
    // Hands the mixer the current voices without advancing time (done by EndFrame).
    void SubmitVoices();

private:
    float Attenuation(const AudioSource& source, const AudioListener* listener) const;

    std::vector<Ref<AudioSource>> sources_;
    std::vector<Ref<AudioListener>> listeners_;
    std::vector<AudioMixer::Voice> voices_;  // the frame's voices, kept between frames
};

void RegisterAudioClasses();

}  // namespace engine
