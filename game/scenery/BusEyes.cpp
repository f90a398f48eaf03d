/*
 * Aims both eyes with one shared rotation. The forehead transform does the measuring:
 * EyeRotationFor turns it to the target, narrows the yaw and applies the limit, and PlaceEye then
 * gives the result to each orbit and its pupil bones. Start has to store the forehead's rest
 * rotation before that, because the eye angles are worked out against it.
 */
#include "game/scenery/BusEyes.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

using engine::Vector3;

void BusEyes::describe(engine::ClassBuilder<BusEyes>& b) {
    b.Handler("EyeballsFollowCursor", &BusEyes::EyeballsFollowCursor);
}

void BusEyes::Start() {
    if (forehead)
        iniForeheadRotation = forehead->rotation();
    else
        engine::Debug::LogError("BusEyes on " + gameObject()->name() + ": no forehead");
}

void BusEyes::EyeballsFollowCursor() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera || !forehead)
        return;
    const Vector3 cameraPosition = camera->transform()->position();
    // The pointer is projected at 0.8 of the camera's distance to the forehead: a camera 10 units
    // away gives a z of 8.
    zOffset = 0.8f * engine::Vec3::Distance(cameraPosition, forehead->position());
    const Vector3 pointer = engine::Input::mousePosition();
    LookAtPoint(camera->ScreenToWorldPoint(Vector3(pointer.x, pointer.y, zOffset)));
}

void BusEyes::LookAtPoint(const Vector3& target) {
    if (!forehead)
        return;
    const Vector3 r = EyeRotationFor(target);
    PlaceEye(rightOrbitCenter.Get(), rightPupilla, r, false);
    PlaceEye(leftOrbitCenter.Get(), leftPupilla, r, true);
}

void BusEyes::PlaceEye(engine::Transform* orbitCenter, const std::vector<engine::Ref<engine::Transform>>& bones,
                       const Vector3& rotation, bool reversed) {
    if (!orbitCenter)
        return;
    orbitCenter->SetEulerAngles(rotation);
    // Read after the orbit has been turned, so the pupils swing round its centre at a fixed
    // distance.
    const Vector3 pupilPosition = orbitCenter->position() + orbitCenter->forward() * kPupilDistance;
    for (const auto& bone : bones) {
        if (!bone)
            continue;
        bone->SetPosition(pupilPosition);
        bone->SetEulerAngles(rotation);
        // The left bones are modelled facing the other way.
        if (reversed)
            bone->SetForward(-bone->forward());
    }
}

Vector3 BusEyes::EyeRotationFor(const Vector3& target) {
    // This turns the real forehead, which stays turned after the call. LookAt sets the direction
    // afresh, so repeated calls don't add up.
    forehead->LookAt(target, engine::Vec3::up);
    const Vector3 initial = engine::Quat::EulerAngles(iniForeheadRotation);
    Vector3 e = forehead->eulerAngles();
    // Signed yaw across the 0/360 seam: a small turn to the left is a small negative angle.
    const float d = engine::Mathf::DeltaAngle(initial.y, e.y);
    // Yaw within 45 degrees of rest counts as 0, and beyond that only the excess is kept: 60 gives
    // 15, -60 gives -15.
    const float yaw = std::fabs(d) <= ANGLE_OFFSET ? 0.0f : (std::fabs(d) - ANGLE_OFFSET) * engine::Mathf::Sign(d);
    forehead->SetEulerAngles(Vector3(e.x, yaw, e.z));

    if (engine::Quat::Angle(engine::Quat::identity(), forehead->rotation()) >= eyesAngleLimit)
        return LimitedRotation(forehead->forward());
    e = forehead->eulerAngles();
    return e - initial;
}

Vector3 BusEyes::LimitedRotation(const Vector3& lookDirection) const {
    // The cross product is perpendicular to both directions. With forward at (0, 0, 1), looking
    // along (1, 0, 0) gives the axis (0, -1, 0), and a limit of 20 makes that a yaw of +20 on top
    // of the rest angles.
    const Vector3 axis = engine::Vec3::Normalized(engine::Vec3::Cross(lookDirection, engine::Vec3::forward));
    return axis * -eyesAngleLimit + engine::Quat::EulerAngles(iniForeheadRotation);
}
