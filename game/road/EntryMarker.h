#pragma once
// The trigger on a seam of a patch. Its forward (+Z) points out of its patch: a bus
// driving against it enters the patch, a bus driving along it leaves. It reports the
// bus once, then stays spent until its patch is attached again (Reset).
#include <cstdint>
#include <limits>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class Transform;
class Collider;
}  // namespace engine

class SpeedBump;

class EntryMarker : public engine::Behaviour {
public:
    using OnBusEnter = engine::Event<EntryMarker*>;
    using OnBusExit = engine::Event<EntryMarker*>;

    // Contacts during this many rendered frames after the start are ignored, so that a
    // bus restored inside the volume does not set it off.
    static constexpr int kStartGuardFrames = 5;

    OnBusEnter onBusEnter;
    OnBusExit onBusExit;
    engine::Ref<engine::Transform> busTransform;
    engine::Ref<engine::Transform> ownTransform;
    int32_t startFrameCount = 0;
    engine::Ref<SpeedBump> speedBump;
    bool dispatchedEvent = false;
    float enterTime = -std::numeric_limits<float>::infinity();

    static OnBusEnter onBusEnterAny;
    static OnBusExit onBusExitAny;
    static int32_t exitCount;  // markers started so far in the process; never reset

    // Arms the marker again; a bus inside the volume is reported as entering afresh.
    void Reset();
    // The bus enters (rather than leaves) through the marker when more than 90 degrees
    // lie between the two forwards, taken as full 3D directions.
    static bool CountsAsEnter(const engine::Vector3& markerForward, const engine::Vector3& busForward);
    void ToggleSpeedBump(bool on);
    engine::Transform* GetTransform() const;

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnDestroy() override;

    static void describe(engine::ClassBuilder<EntryMarker>&) {}
    static void ResetClassState();
};
