#pragma once
// The bump at an entry of a patch: in place only at the entry the patch was attached
// by, else lifted 10000 units (moved, not switched off).
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class Transform;
class Collider;
}  // namespace engine

class Bus;

class SpeedBump : public engine::Behaviour {
public:
    static constexpr engine::Vector3 kLift{0.0f, 10000.0f, 0.0f};

    engine::Ref<Bus> bus;
    engine::Ref<engine::Transform> busTransform;
    engine::Vector3 origLocalPosition{0.0f};
    engine::Ref<engine::Transform> ownTransform;

    void Toggle(bool on);

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;

    static void describe(engine::ClassBuilder<SpeedBump>&) {}
};
