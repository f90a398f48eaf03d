#pragma once
// A running motion: a component on the tweened object that exists only while its
// motion runs. The queue adds it, starts it with Run and destroys it afterwards.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "framework/tween/TovTweenMotionParams.h"

namespace Tov::Base::Tween {

class TovTweenMotion;

// Called once, when the motion has reached its end.
using TovTweenMotionFinishedHandler = std::function<void(const TovTweenMotionParams&, TovTweenMotion*)>;

class TovTweenMotion : public engine::Behaviour {
public:
    // Starts the loop; its first step runs within this call.
    void Run(const TovTweenMotionParams& params, TovTweenMotionFinishedHandler onFinished);
    // Stops the loop where it is; the finished handler is not called.
    void Stop();
    bool IsLooping() const;

    engine::Ref<engine::Transform> targetTransform;
    engine::Ref<engine::RectTransform> targetRectTransform;

protected:
    // Move, scale and rotate: from the value read at the first step to the target along
    // the curve, one step per frame. The shake replaces it.
    virtual engine::Routine Loop();
    virtual engine::Vector3 ReadValue() const { return {0, 0, 0}; }
    virtual void WriteValue(const engine::Vector3& /*value*/) {}
    // The handler may destroy this component or its object: the caller returns at once.
    void Finish();

    // Seconds this step advances by (scaled frame time), as a share of the duration.
    float ProgressStep() const;
    bool IsRect() const { return params_.transformType == TovTweenMotionTransformType::RECT; }

    TovTweenMotionParams params_;

private:
    TovTweenMotionFinishedHandler onFinished_;
    engine::RoutineHandle loop_;
};

}  // namespace Tov::Base::Tween
