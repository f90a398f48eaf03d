/*
 * Supplies the position that the inherited loop animates: read once for the start, then written
 * each frame. The world space check comes before the rectangle check, so a global move treats both
 * kinds alike. Reading and writing must pick the same branch, or the start would come from one
 * space and the steps go to another.
 */
#include "framework/tween/TovTweenMoveMotion.h"

namespace Tov::Base::Tween {

// LOCAL on a rectangle is its anchored position; GLOBAL is the world position of either kind.
engine::Vector3 TovTweenMoveMotion::ReadValue() const {
    engine::Transform* t = targetTransform.Get();
    if (!t)
        return {0, 0, 0};
    if (params_.motionSpace == TovTweenMotionSpace::GLOBAL)
        return t->position();
    if (IsRect()) {
        engine::RectTransform* rt = targetRectTransform.Get();
        if (!rt)
            return {0, 0, 0};
        engine::Vector2 p = rt->anchoredPosition();
        return {p.x, p.y, 0};
    }
    return t->localPosition();
}

void TovTweenMoveMotion::WriteValue(const engine::Vector3& value) {
    engine::Transform* t = targetTransform.Get();
    if (!t)
        return;
    if (params_.motionSpace == TovTweenMotionSpace::GLOBAL) {
        t->SetPosition(value);
    } else if (IsRect()) {
        if (engine::RectTransform* rt = targetRectTransform.Get())
            rt->SetAnchoredPosition({value.x, value.y});
    } else {
        t->SetLocalPosition(value);
    }
}

}  // namespace Tov::Base::Tween
