#pragma once
// Bird song: one of its sources at a time, at a random volume, with a random pause
// after each song, for as long as its object lives.
#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
}

class BirdsSound : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::AudioSource>> sounds;  // of its object and children
    float minInterval = 3.5f;
    float maxInterval = 6.0f;
    float minVolume = 0.5f;
    float maxVolume = 1.0f;

    // Starts the song routine "PlayRandomSound"; also the delayed call "PlaySound".
    void PlaySound();
    // Cancels a pending restart; a running song goes on.
    void StopRandomLoop();
    engine::Routine PlayRandomSound();

    void Awake() override;

    static void describe(engine::ClassBuilder<BirdsSound>& b);

private:
    // The song draws from a source of its own: ambient sound must not shift the seeded
    // draws of the road and the passengers, which run in the same frames.
    float Range(float min, float max);
    int BetterRandomInt(int min, int max);
    static inline uint32_t created_ = 0;
    std::minstd_rand rng_;
};
