/*
 * Supplies the size that the inherited loop animates. The request's transform kind, not the
 * presence of a rectangle transform, decides between size delta and local scale, and both methods
 * must decide alike.
 */
#include "framework/tween/TovTweenScaleMotion.h"

namespace Tov::Base::Tween {

// A rectangle scales through its size delta, not its scale.
engine::Vector3 TovTweenScaleMotion::ReadValue() const {
    if (IsRect()) {
        engine::RectTransform* rt = targetRectTransform.Get();
        if (!rt)
            return {0, 0, 0};
        engine::Vector2 s = rt->sizeDelta();
        // z is 0 as in the widened target, so it stays 0 throughout.
        return {s.x, s.y, 0};
    }
    engine::Transform* t = targetTransform.Get();
    return t ? t->localScale() : engine::Vector3{0, 0, 0};
}

void TovTweenScaleMotion::WriteValue(const engine::Vector3& value) {
    if (IsRect()) {
        if (engine::RectTransform* rt = targetRectTransform.Get())
            rt->SetSizeDelta({value.x, value.y});
    } else if (engine::Transform* t = targetTransform.Get()) {
        t->SetLocalScale(value);
    }
}

}  // namespace Tov::Base::Tween
