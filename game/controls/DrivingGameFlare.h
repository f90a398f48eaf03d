#pragma once
// A lens flare that follows the position (not the rotation) of the node it was placed
// under, and goes out in tunnels.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace engine {
class LensFlare;
}
class TunnelMarker;

class DrivingGameFlare : public engine::Behaviour {
public:
    engine::Vector3 offset{0, 0, 0};
    engine::Ref<engine::Transform> ownTransform;
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::LensFlare> ownFlare;

    void OnTunnelEnter(TunnelMarker* marker);
    void OnTunnelExit(TunnelMarker* marker);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void describe(engine::ClassBuilder<DrivingGameFlare>&) {}
};
