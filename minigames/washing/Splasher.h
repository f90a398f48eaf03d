#pragma once
// A water jet of the rinse step: while held it asks for a foam removal every 0.1 s and
// bursts the nearest patch of its zones; let go, its spray falls and fades in a second.
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "toolkit/DispatchingBehaviour.h"

namespace engine {
class AudioSource;
class Collider;
class ParticleSystem;
}  // namespace engine
class Bubbles;

class Splasher : public DispatchingBehaviour {
public:
    static constexpr float WASHING_SPEED = 0.1f;

    int fingerid = -1;
    engine::Ref<engine::ParticleSystem> particleSystem;
    float initialEmissionRate = 0;
    bool deactivated = false;
    float deactivationTime = 0;
    std::vector<engine::Ref<engine::Collider>> zoneOfEffect;
    std::vector<engine::Ref<Bubbles>> bubblesInZoe;
    size_t flag = 0;  // next entry of bubblesInZoe to look at
    engine::Ref<engine::AudioSource> sound;

    void Activate(bool on);
    void ForceStop();
    void SetBubblesInZoe(const std::vector<engine::Ref<Bubbles>>& foam);
    // True when the position lies in one of the jet's zones.
    bool Covers(const engine::Vector3& position) const;
    void RemoveFoam();
    void OnTouch(const engine::Value& touch);
    void OnTouchReleaseAnywhere(const engine::Value& touch);
    void ActivateSquirt();

    void Awake() override;
    void LateUpdate() override;

    static void describe(engine::ClassBuilder<Splasher>& b);

private:
    void SetRelativeVolume(float v);
    void Fade();
};
