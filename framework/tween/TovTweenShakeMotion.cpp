/*
 * Replaces the inherited loop with random offsets around a resting position that is read once at
 * the start. Each step derives its offset from that origin and not from the last position, so the
 * jitter cannot drift. The request's target vector and ease type are not read.
 */
#include "framework/tween/TovTweenShakeMotion.h"

#include "engine/core/Random.h"
#include "engine/math/Math.h"
#include "framework/tween/TovTweenEasing.h"

namespace Tov::Base::Tween {

engine::Routine TovTweenShakeMotion::Loop() {
    const engine::Vector3 origin = ReadOrigin();
    float x = origin.x;
    float y = origin.y;
    float progress = 0.0f;
    while (progress < 1.0f) {
        // Every shake is linear whatever ease was asked for; taken before the advance,
        // so the first step does not move.
        float factor = TovTweenEasing::GetEasingFactor(TovTweenEaseType::LinearNone, progress, 0, 1, 1);
        progress = engine::Mathf::Clamp01(progress + ProgressStep());
        // Stays 1 up to progress 0.75, then falls to 0: progress 0.875 gives 0.5. With magnitude
        // 10 and a step from 0.75 to 0.875, the offset is at most 10 * 0.5 * 0.75 = 3.75.
        float damper = 1.0f - engine::Mathf::Clamp(4.0f * progress - 3.0f, 0.0f, 1.0f);
        float offset = (2.0f * engine::Random::value() - 1.0f) * params_.magnitude * damper * factor;
        if (params_.axis == engine::RectTransform::Axis::Horizontal)
            x = origin.x + offset;
        else
            y = origin.y + offset;
        WritePosition({x, y, origin.z});
        co_await engine::NextFrame{};
    }
    // Must come before Finish, which can start the next queued motion at once, and that motion
    // reads its start from the current position.
    WritePosition(origin);
    Finish();
}

engine::Vector3 TovTweenShakeMotion::ReadOrigin() const {
    if (IsRect()) {
        engine::RectTransform* rt = targetRectTransform.Get();
        if (!rt)
            return {0, 0, 0};
        engine::Vector2 p = rt->anchoredPosition();
        return {p.x, p.y, 0};
    }
    engine::Transform* t = targetTransform.Get();
    return t ? t->localPosition() : engine::Vector3{0, 0, 0};
}

void TovTweenShakeMotion::WritePosition(const engine::Vector3& p) {
    if (IsRect()) {
        if (engine::RectTransform* rt = targetRectTransform.Get())
            rt->SetAnchoredPosition({p.x, p.y});
    } else if (engine::Transform* t = targetTransform.Get()) {
        t->SetLocalPosition(p);
    }
}

}  // namespace Tov::Base::Tween
