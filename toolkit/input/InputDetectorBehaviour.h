#pragma once
// Touch detector on a touchable object (one with a collider). Once per frame one
// enabled detector casts every finger and the mouse through the cameras and sends
// the touch messages, with an InputDetectorTouch record, to the listener tables:
//   "OnTouch", "OnTouchMove", "OnTouchRelease" (+ "OnTouchAndRelease") to the
//   table of the detector hit; "OnTouchAnywhere", "OnTouchReleaseAnywhere" to every
//   table; "OnTouchMoveAnywhere" to the tables of detectors that detect moves.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/input/Touch.h"
#include "engine/math/Math.h"
#include "engine/physics/RaycastHit.h"
#include "toolkit/input/InputDetectorTouch.h"

namespace engine {
class Camera;
class Collider;
}

class InputDetectorBehaviour : public engine::Behaviour {
public:
    // Receive "OnTouchMove" (listeners "OnTouchMoveAnywhere"); moving fingers are
    // processed only while at least one detector, enabled or not, has it.
    bool detectMove = false;

    // Class-wide switches, written directly by the game. They outlive scene changes.
    // Nearest-hit mode: plain colliders are transparent to touches.
    static inline bool considerOnlyColliderWithScriptAttached = false;
    // Layers the casts consider; -1: each camera's culling mask.
    static inline int mask = -1;

    // When the list is not empty only these cameras are cast through. Owners add their
    // camera when it starts and remove it before it is destroyed.
    static void AddExclusiveCamera(engine::Camera* camera);
    static void RemoveExclusiveCamera(engine::Camera* camera);
    static void SetExclusiveCamera(engine::Camera* camera);
    static const std::vector<engine::Ref<engine::Camera>>& exclusiveCameras();

    // This detector's listener table; its first entry is the detector's own object.
    void addExternalListener(engine::GameObject* listener);
    void removeExternalListener(engine::GameObject* listener);
    const std::vector<engine::Ref<engine::GameObject>>& listenerTable() const { return table_; }

    // Class-wide state, for the game and tests.
    static std::vector<InputDetectorBehaviour*> instances();  // live ones, in creation order
    static InputDetectorBehaviour* lastTouchedDetector();
    static bool processed();
    static bool mouseDown();
    static engine::Vector3 lastMousePosition();
    static void ResetClassState();
    // Once per process: a new World then resets the class-wide state.
    static void EnsureResetRegistered();

    // One touch of this frame: cast, then the direct messages and the broadcasts.
    static void processTouchAt(const engine::Vector2& position, engine::TouchPhase phase, int fingerId);
    // True on a hit (see the cast rules in the .cpp).
    static bool RayCastCameras(const engine::Vector3& screenPosition, engine::RaycastHit& hit);
    // Higher depth first: -1, 0 or 1.
    static int SortCamera(const engine::Camera* a, const engine::Camera* b);
    // Nearer first: -1, 0 or 1.
    static int SortHits(const engine::RaycastHit& a, const engine::RaycastHit& b);

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void describe(engine::ClassBuilder<InputDetectorBehaviour>&) {}

private:
    static void FramePass();
    // The cameras a touch is cast through, in cast order (prunes and sorts the exclusive list).
    static const std::vector<engine::Camera*>& CastCameras();
    // False when no enabled detector that detects moves has a collider on any cast ray.
    static bool MoverMayBeHit(const std::vector<engine::Camera*>& cameras, const engine::Vector3& screenPosition);
    static bool RayCastCameras(const std::vector<engine::Camera*>& cameras, const engine::Vector3& screenPosition,
                               engine::RaycastHit& hit);
    static void Broadcast(const std::string& message, const engine::Value& arg, bool movesOnly);

    std::vector<engine::Ref<engine::GameObject>> table_;
    bool registered_ = false;
    // The colliders on this object, as of a state stamp (read while a held finger moves).
    std::vector<engine::Ref<engine::Collider>> colliders_;
    uint64_t collidersStamp_ = 0;
    bool collidersKnown_ = false;
};
