#pragma once
// A drawbridge cable: kept at its hinge point and turned towards its other end.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"

namespace engine {
class Transform;
}

class BridgeLines : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> hingePoint;
    engine::Ref<engine::Transform> lookAtPoint;
    engine::Ref<engine::Transform> ownTransform;

    void Start() override;
    void Update() override;

    static void describe(engine::ClassBuilder<BridgeLines>&) {}
};
