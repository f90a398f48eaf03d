#include "framework/tween/TovTweenMotion.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "framework/tween/TovTweenEasing.h"

namespace Tov::Base::Tween {

void TovTweenMotion::Run(const TovTweenMotionParams& params, TovTweenMotionFinishedHandler onFinished) {
    Stop();
    params_ = params;
    onFinished_ = std::move(onFinished);
    targetTransform = transform();
    targetRectTransform = gameObject()->GetComponent<engine::RectTransform>();
    loop_ = StartCoroutine(Loop());
}

void TovTweenMotion::Stop() {
    if (loop_)
        StopCoroutine(loop_);
    loop_ = {};
}

bool TovTweenMotion::IsLooping() const {
    return static_cast<bool>(loop_);
}

engine::Routine TovTweenMotion::Loop() {
    const engine::Vector3 start = ReadValue();
    const engine::Vector3 target = params_.targetVector;
    float progress = 0.0f;
    while (progress < 1.0f) {
        progress = engine::Mathf::Clamp01(progress + ProgressStep());
        float factor = TovTweenEasing::GetEasingFactor(params_.easeType, progress, 0, 1, 1);
        WriteValue(start + (target - start) * factor);
        co_await engine::NextFrame{};
    }
    Finish();
}

void TovTweenMotion::Finish() {
    loop_ = {};
    // Moved out first: the handler may free this component.
    TovTweenMotionFinishedHandler handler = std::move(onFinished_);
    onFinished_ = nullptr;
    TovTweenMotionParams params = params_;
    if (handler)
        handler(params, this);
}

float TovTweenMotion::ProgressStep() const {
    // A duration of zero or less (or NaN) ends at the first step; dividing would give NaN
    // for a frame time of 0 and a motion that never ends for a negative duration.
    if (!(params_.duration > 0.0f))
        return 1.0f;
    return engine::Time::deltaTime() / params_.duration;
}

}  // namespace Tov::Base::Tween
