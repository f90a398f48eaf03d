#pragma once
// The cockpit radio: on, the scene music fades out and the stations play in turn
// after the scan noise; off, the driving music ("newdriving") comes back.
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Value.h"

namespace engine {
class Animation;
class AudioSource;
class ParticleSystem;
}  // namespace engine

class BusRadio : public engine::Behaviour {
public:
    bool on = false;
    engine::Ref<engine::ParticleSystem> musicNotes;
    float fadeDuration = 0.5f;
    engine::Ref<engine::AudioSource> switchSound;
    std::vector<engine::Ref<engine::AudioSource>> sources;
    engine::Ref<engine::AudioSource> scanSound;
    int sourcesIndex = -1;

    static constexpr const char* kDrivingMusic = "newdriving";

    void OnTouch(const engine::Value& touch);
    void StartMusic();

    void Start() override;

    static void describe(engine::ClassBuilder<BusRadio>& b);

private:
    engine::Animation* OwnAnimation() const;
};
