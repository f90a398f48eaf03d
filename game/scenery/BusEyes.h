#pragma once
// Turns the bus's pupils toward the pointer (or a world point) within an angle limit.
// Nothing calls it every frame: scene wiring decides when the eyes follow.
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class Transform;
}

class BusEyes : public engine::Behaviour {
public:
    // The pupils' bones, in order (the engine has no skinned meshes: the bones stand for them).
    std::vector<engine::Ref<engine::Transform>> rightPupilla;
    std::vector<engine::Ref<engine::Transform>> leftPupilla;
    engine::Ref<engine::Transform> forehead;
    engine::Ref<engine::Transform> rightOrbitCenter;
    engine::Ref<engine::Transform> leftOrbitCenter;
    float eyesAngleLimit = 0.0f;
    float zOffset = 0.0f;
    engine::Quaternion iniForeheadRotation = engine::Quat::identity();

    static constexpr float ANGLE_OFFSET = 45.0f;
    // How far in front of the orbit centre the pupils sit.
    static constexpr float kPupilDistance = 0.16f;

    // Pointer position through the main camera.
    void EyeballsFollowCursor();
    // Both eyes toward a world point.
    void LookAtPoint(const engine::Vector3& target);
    // Euler angles for the eyes looking at the target (turns the forehead).
    engine::Vector3 EyeRotationFor(const engine::Vector3& target);
    engine::Vector3 LimitedRotation(const engine::Vector3& lookDirection) const;

    void Start() override;

    static void describe(engine::ClassBuilder<BusEyes>& b);

private:
    void PlaceEye(engine::Transform* orbitCenter, const std::vector<engine::Ref<engine::Transform>>& bones,
                  const engine::Vector3& rotation, bool reversed);
};
