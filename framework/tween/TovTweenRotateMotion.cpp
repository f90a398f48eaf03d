#include "framework/tween/TovTweenRotateMotion.h"

namespace Tov::Base::Tween {

// Local Euler angles for both kinds, interpolated per component: 350 to 10 turns back
// through 340 degrees, as the callers expect.
engine::Vector3 TovTweenRotateMotion::ReadValue() const {
    engine::Transform* t = targetTransform.Get();
    return t ? t->localEulerAngles() : engine::Vector3{0, 0, 0};
}

void TovTweenRotateMotion::WriteValue(const engine::Vector3& value) {
    if (engine::Transform* t = targetTransform.Get())
        t->SetLocalEulerAngles(value);
}

}  // namespace Tov::Base::Tween
