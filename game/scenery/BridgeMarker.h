#pragma once
// The planks of a bridge: while the bus drives over the marker's volume, one plank
// sound per beamWidth of its travel, from a pool, where the bus is.
#include "engine/audio/AudioClip.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine
class AudioPool;

class BridgeMarker : public engine::Behaviour {
public:
    bool busInside = false;
    engine::Ref<AudioPool> pool;
    float beamWidth = 0.5f;
    engine::Vector3 lastBusPosition{0};
    engine::Ref<engine::Transform> busTransform;
    engine::AudioClipPtr audioClip;
    float soundDistance = 50.0f;

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;

    static void describe(engine::ClassBuilder<BridgeMarker>&) {}

private:
    bool IsBus(engine::Collider* other) const;
};
