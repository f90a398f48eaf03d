#pragma once
// A piece of junk on the washing scene's floor: picked up with the physics drag, tossed
// along a fast flick towards the bin, respawned at its place when it comes to rest or
// falls out of the play area.
#include "engine/core/ClassRegistry.h"
#include "engine/math/Math.h"
#include "toolkit/DispatchingBehaviour.h"

namespace engine {
class AudioSource;
class Transform;
}  // namespace engine
class InputDetectorBehaviour;
class ObjectThrower;
class PhysDrag;

class Junk : public DispatchingBehaviour {
public:
    static constexpr float THRESHOLD_DRAG_SPEED = 8;
    static constexpr float RESPAWN_DELAY = 0.5f;
    static constexpr float DRAG_CHANGE = 3;
    static constexpr float ANGULAR_DRAG_CHANGE = 1.5f;
    static constexpr const char* kRespawnZone = "respawn_zone";

    enum class JunkState { lying = 0, picked = 1, selected = 2, toss = 3, bouncing = 4, spawning = 5 };

    engine::Ref<PhysDrag> dragScript;
    engine::Ref<InputDetectorBehaviour> touchScript;
    engine::Ref<ObjectThrower> thrower;
    float defautDragValue = 0;
    float defautAngularDragValue = 0;
    JunkState state = JunkState::lying;
    int fingerid = -1;
    engine::Vector3 initialScale{1};
    engine::Vector3 initialPosition{0};
    engine::Vector3 startingPosition{0};
    engine::Ref<engine::Transform> trashbin;
    engine::Vector3 lastPos{0};
    float respawnCountdown = RESPAWN_DELAY;
    engine::Ref<engine::AudioSource> sound;
    bool inTrash = false;

    void SetTarget(engine::Transform* target);
    void OnTouch(const engine::Value& touch);
    void OnTouchReleaseAnywhere(const engine::Value& touch);
    void OnMaxSpeedReached();
    void Respawn();
    void OnJunkInTrash();
    void DestroyTrash();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider* other) override;

    static void describe(engine::ClassBuilder<Junk>& b);

private:
    void Toss();
    void DropStraight();
    void Despawn();
    void RestoreDrag();
};
