#pragma once
// Pulls a rigid body toward the point where the finger's ray meets a plane set
// relative to the main camera, by velocity changes in every physics step capped at
// maxSpeed; announces "OnMaxSpeedReached" to its listeners in every step the cap
// applies. Follows the finger that pressed it; on a desktop the mouse as finger 0.
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/math/Math.h"
#include "toolkit/DispatchingBehaviour.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

enum class DraggableState { none = 0, dragged = 1, released = 2 };

class PhysDrag : public DispatchingBehaviour {
public:
    engine::Vector3 relativePlaneRotationToCamera{0, 0, 0};  // Euler degrees
    float distanceFromCamera = 0;
    int fingerid = -1;
    DraggableState state = DraggableState::none;
    engine::Vector3 startPosition{0, 0, 0};  // the object at the last finger movement
    engine::Vector3 lastDirPointed{0, 0, 0};
    engine::Vector3 targetPosition{0, 0, 0};
    engine::Vector3 direction{0, 0, 0};  // unit, startPosition to targetPosition
    float dxtarget = 0;                  // travelled since the last finger movement
    engine::Matrix4x4 matrix{0.0f};      // the drag plane's rotation, set at start
    std::vector<engine::Ref<engine::Collider>> colliders;
    float maxSpeed = 12;

    // The point on the drag plane along the unit direction from the main camera. A
    // direction that never meets the plane (parallel to it) keeps targetPosition.
    engine::Vector3 GetTarget(const engine::Vector3& dir);
    void SetMaxDragSpeed(float speed) { maxSpeed = speed; }
    // The drag step's first part: when the finger moved in this frame, aim again from
    // the object's position at the finger's point on the plane.
    void DetectFingerMovement();
    void Activate();
    void Deactivate();

    void OnTouch(const engine::Value& touch);
    void OnTouchReleaseAnywhere(const engine::Value& touch);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    static void describe(engine::ClassBuilder<PhysDrag>& b);

private:
    engine::Rigidbody* Body() const;
    void Release();
    void DragStep(engine::Rigidbody* body);

    engine::Vector2 lastMouse_{0, 0};  // the pointer at the last drag target
};
