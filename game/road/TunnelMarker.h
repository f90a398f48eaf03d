#pragma once
// A trigger inside a tunnel. Overlapping markers make one tunnel: the first one entered
// raises the enter event, the last one left the exit event. A marker reports an entry
// at most once per attachment of its patch.
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
class Collider;
}  // namespace engine

class Patch;

class TunnelMarker : public engine::Behaviour {
public:
    using OnTunnelEnter = engine::Event<TunnelMarker*>;
    using OnTunnelExit = engine::Event<TunnelMarker*>;

    bool allowTouch = false;
    engine::Ref<Patch> patch;  // set in the scene
    engine::Ref<engine::Transform> busTransform;

    static OnTunnelEnter onTunnelEnter;
    static OnTunnelExit onTunnelExit;
    static std::vector<engine::Ref<TunnelMarker>> touchingMarkers;

    static bool IsBusInTunnel() { return !touchingMarkers.empty(); }
    void OnPatchActiveChange(Patch* patch, bool active);

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void OnDestroy() override;

    static void describe(engine::ClassBuilder<TunnelMarker>&) {}
    static void ResetClassState();
};
