/*
 * Starts moves, scales, rotations and shakes on general and rectangle transforms through static
 * calls. The short overloads leave out settings that the Prepare requests further down all take
 * explicitly. Both families meet in a private helper that accepts a plain component and one
 * parameter record. The class declares no data besides a default length, and the calls return no
 * handle: a caller learns of the end through its callback and stops work by naming the object
 * again.
 */
#pragma once
// Moves, scales, rotates and shakes one object over time. Each tweened object gets
// one queue (TovTweenObjManager): its motions run one after another in request order.
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"
#include "framework/tween/TovTweenEaseType.h"
#include "framework/tween/TovTweenMotionParams.h"

namespace Tov::Base::Tween {

// A forward declaration is enough because this header only returns a pointer to the manager; code
// that uses the manager must include its full definition.
class TovTweenObjManager;

class TovTweenTransform {
public:
    using Transform = engine::Transform;
    using RectTransform = engine::RectTransform;
    using Axis = engine::RectTransform::Axis;
    using Vector2 = engine::Vector2;
    using Vector3 = engine::Vector3;

    // Public, so a caller that needs a full overload can pass this value instead of repeating 1.0.
    static constexpr float DEFAULT_DURATION = 1.0f;

    // General transform.
    static void TovMove(Transform* transform, const Vector3& globalTargetPos,
                        TovTweenCallback onMotionFinished = {});
    // An ease type can be given without a duration, but not the reverse: the overloads with a
    // duration for moves, scales and rotations also require an ease type.
    static void TovMove(Transform* transform, const Vector3& globalTargetPos, TovTweenEaseType easeType,
                        TovTweenCallback onMotionFinished = {});
    // The full form of the move. Duration comes before ease type, and the callback stays last in
    // every overload, so it can be left out without touching the other arguments.
    static void TovMove(Transform* transform, const Vector3& globalTargetPos, float duration,
                        TovTweenEaseType easeType, TovTweenCallback onMotionFinished = {});

    // The target is read in local space. The testing component calls this for Space::Self and
    // TovMove for any other space, with the same numbers, so the two calls give different end
    // points wherever local and global coordinates differ.
    static void TovMoveLocal(Transform* transform, const Vector3& localTargetPos,
                             TovTweenCallback onMotionFinished = {});
    static void TovMoveLocal(Transform* transform, const Vector3& localTargetPos, TovTweenEaseType easeType,
                             TovTweenCallback onMotionFinished = {});
    static void TovMoveLocal(Transform* transform, const Vector3& localTargetPos, float duration,
                             TovTweenEaseType easeType, TovTweenCallback onMotionFinished = {});

    static void TovScale(Transform* transform, const Vector3& targetScale,
                         TovTweenCallback onMotionFinished = {});
    static void TovScale(Transform* transform, const Vector3& targetScale, TovTweenEaseType easeType,
                         TovTweenCallback onMotionFinished = {});
    // Here the target is a scale with three components. The rectangle overload of the same name
    // takes a size instead, so the numbers cannot be carried from one to the other: 200 by 100 is
    // a plausible size but a huge scale.
    static void TovScale(Transform* transform, const Vector3& targetScale, float duration,
                         TovTweenEaseType easeType, TovTweenCallback onMotionFinished = {});

    static void TovRotate(Transform* transform, const Vector3& targetRot,
                          TovTweenCallback onMotionFinished = {});
    static void TovRotate(Transform* transform, const Vector3& targetRot, TovTweenEaseType easeType,
                          TovTweenCallback onMotionFinished = {});
    static void TovRotate(Transform* transform, const Vector3& targetRot, float duration,
                          TovTweenEaseType easeType, TovTweenCallback onMotionFinished = {});

    // With a single float, that float is the magnitude, not the duration.
    static void TovShake(Transform* transform, Axis axis, float magnitude,
                         TovTweenCallback onMotionFinished = {});
    // Duration comes first, then magnitude. Both are floats, so swapping them still compiles:
    // 0.5f, 3.0f asks for a shake of magnitude 3 over a duration of 0.5, while 3.0f, 0.5f asks for
    // a weaker and longer one.
    static void TovShake(Transform* transform, Axis axis, float duration, float magnitude,
                         TovTweenCallback onMotionFinished = {});

    // Rectangle transform.
    static void TovMove(RectTransform* rectTransform, const Vector3& globalTargetPos,
                        TovTweenCallback onMotionFinished = {});
    // The compiler picks between the two families by the declared type of the pointer, not by the
    // object behind it. Keep the pointer typed as RectTransform to reach the rectangle overloads.
    static void TovMove(RectTransform* rectTransform, const Vector3& globalTargetPos,
                        TovTweenEaseType easeType, TovTweenCallback onMotionFinished = {});
    static void TovMove(RectTransform* rectTransform, const Vector3& globalTargetPos, float duration,
                        TovTweenEaseType easeType, TovTweenCallback onMotionFinished = {});

    // Local rectangle moves take two components, while the global ones above take three.
    static void TovMoveLocal(RectTransform* rectTransform, const Vector2& localTargetPos,
                             TovTweenCallback onMotionFinished = {});
    static void TovMoveLocal(RectTransform* rectTransform, const Vector2& localTargetPos,
                             TovTweenEaseType easeType, TovTweenCallback onMotionFinished = {});
    static void TovMoveLocal(RectTransform* rectTransform, const Vector2& localTargetPos, float duration,
                             TovTweenEaseType easeType, TovTweenCallback onMotionFinished = {});

    // Changes the size delta, not the scale.
    static void TovScale(RectTransform* rectTransform, const Vector2& targetScale,
                         TovTweenCallback onMotionFinished = {});
    static void TovScale(RectTransform* rectTransform, const Vector2& targetScale, TovTweenEaseType easeType,
                         TovTweenCallback onMotionFinished = {});
    static void TovScale(RectTransform* rectTransform, const Vector2& targetScale, float duration,
                         TovTweenEaseType easeType, TovTweenCallback onMotionFinished = {});

    static void TovRotate(RectTransform* rectTransform, const Vector3& targetRot,
                          TovTweenCallback onMotionFinished = {});
    static void TovRotate(RectTransform* rectTransform, const Vector3& targetRot, TovTweenEaseType easeType,
                          TovTweenCallback onMotionFinished = {});
    static void TovRotate(RectTransform* rectTransform, const Vector3& targetRot, float duration,
                          TovTweenEaseType easeType, TovTweenCallback onMotionFinished = {});

    // The ease argument has no effect: every shake is linear.
    static void TovShake(RectTransform* rectTransform, Axis axis, float magnitude,
                         TovTweenCallback onMotionFinished = {});
    // The ease type stands between the two floats here, unlike in the general overload, so a call
    // changed from one family to the other needs its arguments rearranged as well.
    static void TovShake(RectTransform* rectTransform, Axis axis, float duration, TovTweenEaseType easeType,
                         float magnitude, TovTweenCallback onMotionFinished = {});

    // The requests behind the operations above.
    static void PrepareGlobalMoveMotion(Transform* transform, const Vector3& targetPos, float duration,
                                        TovTweenEaseType easeType, TovTweenCallback onMotionFinished);
    // The Prepare requests have no default arguments: duration and callback must be passed each
    // time, even when the callback is empty.
    static void PrepareLocalMoveMotion(Transform* transform, const Vector3& targetPos, float duration,
                                       TovTweenEaseType easeType, TovTweenCallback onMotionFinished);
    static void PrepareScaleMotion(Transform* transform, const Vector3& targetScale, float duration,
                                   TovTweenEaseType easeType, TovTweenCallback onMotionFinished);
    static void PrepareRotateMotion(Transform* transform, const Vector3& targetRot, float duration,
                                    TovTweenEaseType easeType, TovTweenCallback onMotionFinished);
    // There is no ease parameter, in line with the general TovShake overloads, which do not accept
    // one either.
    static void PrepareShakeMotion(Transform* transform, Axis axis, float duration, float magnitude,
                                   TovTweenCallback onMotionFinished);
    // The target has two components although the global TovMove for rectangles takes three. Of a
    // target such as (10, 20, 5), only 10 and 20 fit through this request.
    static void PrepareGlobalRectMoveMotion(RectTransform* rectTransform, const Vector2& targetPos,
                                            float duration, TovTweenEaseType easeType,
                                            TovTweenCallback onMotionFinished);
    static void PrepareLocalRectMoveMotion(RectTransform* rectTransform, const Vector2& targetPos,
                                           float duration, TovTweenEaseType easeType,
                                           TovTweenCallback onMotionFinished);
    // The target is a size delta in two components, as for the rectangle TovScale, and not a scale
    // factor.
    static void PrepareRectScaleMotion(RectTransform* rectTransform, const Vector2& targetScale,
                                       float duration, TovTweenEaseType easeType,
                                       TovTweenCallback onMotionFinished);
    static void PrepareRectRotateMotion(RectTransform* rectTransform, const Vector3& targetRot,
                                        float duration, TovTweenEaseType easeType,
                                        TovTweenCallback onMotionFinished);
    // Magnitude comes before ease type here, the reverse of the rectangle TovShake, so arguments
    // must be matched by meaning and not passed on in the same order.
    static void PrepareRectShakeMotion(RectTransform* rectTransform, Axis axis, float duration,
                                       float magnitude, TovTweenEaseType easeType,
                                       TovTweenCallback onMotionFinished);

    // No callback fires; nothing happens on an object that was never tweened.
    static void StopCurrent(engine::Component* transform);
    // Both stop calls take the component base type, so one pair covers general and rectangle
    // transforms.
    static void StopAll(engine::Component* transform);

private:
    // Takes the parameter record by value, so the request owns its own copy and the caller's
    // record can go away.
    static void Queue(engine::Component* transform, TovTweenMotionParams params);
    static TovTweenObjManager* FindManager(engine::Component* transform);
};

}  // namespace Tov::Base::Tween
