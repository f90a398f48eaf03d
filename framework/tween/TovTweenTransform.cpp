/*
 * Turns the public tween calls into queued motion requests. Each overload fills in the duration or
 * ease its caller left out and passes on to a Prepare method, which fixes the motion type, space
 * and transform kind; Queue then hands the finished request to the manager component on the
 * target's object, adding one if needed. There is one queue per object, shared by general and
 * rectangle calls, so a move followed by a scale on the same object runs in sequence and not
 * together. Callbacks are moved along the chain until they rest in the request.
 */
#include "framework/tween/TovTweenTransform.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "framework/core/TovLogger.h"
#include "framework/tween/TovTweenObjManager.h"

namespace Tov::Base::Tween {

namespace {

using Type = TovTweenMotionType;
using Space = TovTweenMotionSpace;
using Kind = TovTweenMotionTransformType;
constexpr TovTweenEaseType kLinear = TovTweenEaseType::LinearNone;
// Used by the overloads without a duration, so changing the constant changes the length of those
// motions.
constexpr float kDefault = TovTweenTransform::DEFAULT_DURATION;

// Leaves axis and magnitude at their defaults, since only a shake reads them. The start value is
// not part of a request: the motion reads it when its turn comes, so after queued moves to x = 10
// and then x = 4, the second runs from 10 to 4.
TovTweenMotionParams Make(Type type, Space space, Kind kind, const engine::Vector3& target, float duration,
                          TovTweenEaseType ease, TovTweenCallback callback) {
    TovTweenMotionParams p;
    p.motionType = type;
    p.motionSpace = space;
    p.transformType = kind;
    p.targetVector = target;
    p.duration = duration;
    p.easeType = ease;
    p.onMotionFinished = std::move(callback);
    return p;
}

// The zero target is a filler, because the shake loop works from the position it finds and from
// axis and magnitude. LOCAL matches what that loop moves, though it does not consult the space.
TovTweenMotionParams MakeShake(Kind kind, engine::RectTransform::Axis axis, float duration, float magnitude,
                               TovTweenCallback callback) {
    TovTweenMotionParams p =
        Make(Type::SHAKE, Space::LOCAL, kind, {0, 0, 0}, duration, kLinear, std::move(callback));
    p.axis = axis;
    p.magnitude = magnitude;
    return p;
}

// The z of 0 matches what the motions read as the start for a rectangle's anchored position and
// size, so z does not change along the way.
engine::Vector3 Widen(const engine::Vector2& v) {
    return {v.x, v.y, 0};
}

}  // namespace

// ---- general transform ----

void TovTweenTransform::TovMove(Transform* t, const Vector3& target, TovTweenCallback cb) {
    // The target is a world position, in contrast to TovMoveLocal, whose target is relative to the
    // parent.
    PrepareGlobalMoveMotion(t, target, kDefault, kLinear, std::move(cb));
}
void TovTweenTransform::TovMove(Transform* t, const Vector3& target, TovTweenEaseType ease,
                                TovTweenCallback cb) {
    PrepareGlobalMoveMotion(t, target, kDefault, ease, std::move(cb));
}
void TovTweenTransform::TovMove(Transform* t, const Vector3& target, float duration, TovTweenEaseType ease,
                                TovTweenCallback cb) {
    PrepareGlobalMoveMotion(t, target, duration, ease, std::move(cb));
}

void TovTweenTransform::TovMoveLocal(Transform* t, const Vector3& target, TovTweenCallback cb) {
    PrepareLocalMoveMotion(t, target, kDefault, kLinear, std::move(cb));
}
void TovTweenTransform::TovMoveLocal(Transform* t, const Vector3& target, TovTweenEaseType ease,
                                     TovTweenCallback cb) {
    PrepareLocalMoveMotion(t, target, kDefault, ease, std::move(cb));
}
void TovTweenTransform::TovMoveLocal(Transform* t, const Vector3& target, float duration,
                                     TovTweenEaseType ease, TovTweenCallback cb) {
    PrepareLocalMoveMotion(t, target, duration, ease, std::move(cb));
}

void TovTweenTransform::TovScale(Transform* t, const Vector3& target, TovTweenCallback cb) {
    // The target is the final local scale, not a factor: an object at scale 2 with target 3 ends
    // at 3, not 6.
    PrepareScaleMotion(t, target, kDefault, kLinear, std::move(cb));
}
void TovTweenTransform::TovScale(Transform* t, const Vector3& target, TovTweenEaseType ease,
                                 TovTweenCallback cb) {
    PrepareScaleMotion(t, target, kDefault, ease, std::move(cb));
}
void TovTweenTransform::TovScale(Transform* t, const Vector3& target, float duration, TovTweenEaseType ease,
                                 TovTweenCallback cb) {
    PrepareScaleMotion(t, target, duration, ease, std::move(cb));
}

void TovTweenTransform::TovRotate(Transform* t, const Vector3& target, TovTweenCallback cb) {
    // The target is in local Euler angles and each component is interpolated as a plain number, so
    // going from 0 to 360 makes a full turn, with 180 at the halfway point of a linear ease.
    PrepareRotateMotion(t, target, kDefault, kLinear, std::move(cb));
}
void TovTweenTransform::TovRotate(Transform* t, const Vector3& target, TovTweenEaseType ease,
                                  TovTweenCallback cb) {
    PrepareRotateMotion(t, target, kDefault, ease, std::move(cb));
}
void TovTweenTransform::TovRotate(Transform* t, const Vector3& target, float duration, TovTweenEaseType ease,
                                  TovTweenCallback cb) {
    PrepareRotateMotion(t, target, duration, ease, std::move(cb));
}

void TovTweenTransform::TovShake(Transform* t, Axis axis, float magnitude, TovTweenCallback cb) {
    // A single number is the magnitude, not the duration: passing 5 shakes by up to 5 units over
    // the default duration.
    PrepareShakeMotion(t, axis, kDefault, magnitude, std::move(cb));
}
void TovTweenTransform::TovShake(Transform* t, Axis axis, float duration, float magnitude,
                                 TovTweenCallback cb) {
    // With two numbers the duration comes first. Both are floats, so swapping them still compiles
    // and gives a different shake.
    PrepareShakeMotion(t, axis, duration, magnitude, std::move(cb));
}

// ---- rectangle transform ----

void TovTweenTransform::TovMove(RectTransform* rt, const Vector3& target, TovTweenCallback cb) {
    // A global move goes through the general path even for a rectangle, because world position is
    // read and written the same way for both kinds and the target keeps its z. A null rectangle is
    // passed on as a null transform, which Queue logs and ignores.
    PrepareGlobalMoveMotion(rt ? rt->transform() : nullptr, target, kDefault, kLinear, std::move(cb));
}
void TovTweenTransform::TovMove(RectTransform* rt, const Vector3& target, TovTweenEaseType ease,
                                TovTweenCallback cb) {
    PrepareGlobalMoveMotion(rt ? rt->transform() : nullptr, target, kDefault, ease, std::move(cb));
}
void TovTweenTransform::TovMove(RectTransform* rt, const Vector3& target, float duration,
                                TovTweenEaseType ease, TovTweenCallback cb) {
    PrepareGlobalMoveMotion(rt ? rt->transform() : nullptr, target, duration, ease, std::move(cb));
}

void TovTweenTransform::TovMoveLocal(RectTransform* rt, const Vector2& target, TovTweenCallback cb) {
    // The target is an anchored position, so the same numbers mean a different place than in
    // TovMove, which takes world coordinates.
    PrepareLocalRectMoveMotion(rt, target, kDefault, kLinear, std::move(cb));
}
void TovTweenTransform::TovMoveLocal(RectTransform* rt, const Vector2& target, TovTweenEaseType ease,
                                     TovTweenCallback cb) {
    PrepareLocalRectMoveMotion(rt, target, kDefault, ease, std::move(cb));
}
void TovTweenTransform::TovMoveLocal(RectTransform* rt, const Vector2& target, float duration,
                                     TovTweenEaseType ease, TovTweenCallback cb) {
    PrepareLocalRectMoveMotion(rt, target, duration, ease, std::move(cb));
}

void TovTweenTransform::TovScale(RectTransform* rt, const Vector2& target, TovTweenCallback cb) {
    // The target is the final size delta and not a scale: a rectangle with a size delta of 100 by
    // 50 and a target of 200 by 50 widens while its local scale stays as it is.
    PrepareRectScaleMotion(rt, target, kDefault, kLinear, std::move(cb));
}
void TovTweenTransform::TovScale(RectTransform* rt, const Vector2& target, TovTweenEaseType ease,
                                 TovTweenCallback cb) {
    PrepareRectScaleMotion(rt, target, kDefault, ease, std::move(cb));
}
void TovTweenTransform::TovScale(RectTransform* rt, const Vector2& target, float duration,
                                 TovTweenEaseType ease, TovTweenCallback cb) {
    PrepareRectScaleMotion(rt, target, duration, ease, std::move(cb));
}

void TovTweenTransform::TovRotate(RectTransform* rt, const Vector3& target, TovTweenCallback cb) {
    PrepareRectRotateMotion(rt, target, kDefault, kLinear, std::move(cb));
}
void TovTweenTransform::TovRotate(RectTransform* rt, const Vector3& target, TovTweenEaseType ease,
                                  TovTweenCallback cb) {
    PrepareRectRotateMotion(rt, target, kDefault, ease, std::move(cb));
}
void TovTweenTransform::TovRotate(RectTransform* rt, const Vector3& target, float duration,
                                  TovTweenEaseType ease, TovTweenCallback cb) {
    PrepareRectRotateMotion(rt, target, duration, ease, std::move(cb));
}

void TovTweenTransform::TovShake(RectTransform* rt, Axis axis, float magnitude, TovTweenCallback cb) {
    // The ease is passed only to fill the parameter; it does not reach the request.
    PrepareRectShakeMotion(rt, axis, kDefault, magnitude, kLinear, std::move(cb));
}
// The ease sits between the two floats, which is what separates this overload from the general one
// that takes duration and magnitude side by side.
void TovTweenTransform::TovShake(RectTransform* rt, Axis axis, float duration, TovTweenEaseType ease,
                                 float magnitude, TovTweenCallback cb) {
    PrepareRectShakeMotion(rt, axis, duration, magnitude, ease, std::move(cb));
}

// ---- requests ----

void TovTweenTransform::PrepareGlobalMoveMotion(Transform* t, const Vector3& target, float duration,
                                                TovTweenEaseType ease, TovTweenCallback cb) {
    // GLOBAL makes the motion use the world position before it looks at the transform kind.
    Queue(t, Make(Type::MOVE, Space::GLOBAL, Kind::GENERAL, target, duration, ease, std::move(cb)));
}
void TovTweenTransform::PrepareLocalMoveMotion(Transform* t, const Vector3& target, float duration,
                                               TovTweenEaseType ease, TovTweenCallback cb) {
    Queue(t, Make(Type::MOVE, Space::LOCAL, Kind::GENERAL, target, duration, ease, std::move(cb)));
}
void TovTweenTransform::PrepareScaleMotion(Transform* t, const Vector3& target, float duration,
                                           TovTweenEaseType ease, TovTweenCallback cb) {
    // Space is NONE because the scale motion does not look at it; it works on the local scale.
    Queue(t, Make(Type::SCALE, Space::NONE, Kind::GENERAL, target, duration, ease, std::move(cb)));
}
void TovTweenTransform::PrepareRotateMotion(Transform* t, const Vector3& target, float duration,
                                            TovTweenEaseType ease, TovTweenCallback cb) {
    Queue(t, Make(Type::ROTATE, Space::NONE, Kind::GENERAL, target, duration, ease, std::move(cb)));
}
void TovTweenTransform::PrepareShakeMotion(Transform* t, Axis axis, float duration, float magnitude,
                                           TovTweenCallback cb) {
    Queue(t, MakeShake(Kind::GENERAL, axis, duration, magnitude, std::move(cb)));
}
void TovTweenTransform::PrepareGlobalRectMoveMotion(RectTransform* rt, const Vector2& target, float duration,
                                                    TovTweenEaseType ease, TovTweenCallback cb) {
    Queue(rt, Make(Type::MOVE, Space::GLOBAL, Kind::RECT, Widen(target), duration, ease, std::move(cb)));
}
void TovTweenTransform::PrepareLocalRectMoveMotion(RectTransform* rt, const Vector2& target, float duration,
                                                   TovTweenEaseType ease, TovTweenCallback cb) {
    // RECT together with LOCAL is what selects the anchored position; with GENERAL the same
    // request would drive the local position instead.
    Queue(rt, Make(Type::MOVE, Space::LOCAL, Kind::RECT, Widen(target), duration, ease, std::move(cb)));
}
void TovTweenTransform::PrepareRectScaleMotion(RectTransform* rt, const Vector2& target, float duration,
                                               TovTweenEaseType ease, TovTweenCallback cb) {
    Queue(rt, Make(Type::SCALE, Space::NONE, Kind::RECT, Widen(target), duration, ease, std::move(cb)));
}
void TovTweenTransform::PrepareRectRotateMotion(RectTransform* rt, const Vector3& target, float duration,
                                                TovTweenEaseType ease, TovTweenCallback cb) {
    // Rotation reads and writes local Euler angles whatever the kind, so RECT changes nothing in
    // how this request runs.
    Queue(rt, Make(Type::ROTATE, Space::NONE, Kind::RECT, target, duration, ease, std::move(cb)));
}
void TovTweenTransform::PrepareRectShakeMotion(RectTransform* rt, Axis axis, float duration, float magnitude,
                                               TovTweenEaseType /*easeType*/, TovTweenCallback cb) {
    // MakeShake sets a linear ease itself, so a caller's choice of ease cannot alter the shake.
    Queue(rt, MakeShake(Kind::RECT, axis, duration, magnitude, std::move(cb)));
}

// ---- queue ----

void TovTweenTransform::Queue(engine::Component* transform, TovTweenMotionParams params) {
    // The request is dropped here together with its callback, so a caller waiting for that
    // callback is not told.
    if (!transform || !transform->gameObject()) {
        TovLogger::LogError("TovTweenTransform", "Motion requested for no transform, ignored");
        return;
    }
    TovTweenObjManager* manager = FindManager(transform);
    // The manager is added on first use and found again by later requests, which keeps a single
    // queue per object. A second manager would let two motions write to the same transform at
    // once.
    if (!manager)
        manager = transform->gameObject()->AddComponent<TovTweenObjManager>();
    // On an active object with an idle queue the first step runs inside this call, so the object
    // may already have changed on return. The callback still waits for a later frame, even with a
    // duration of 0. On an inactive object the request waits until it is enabled.
    manager->RunMotion(params);
}

// Null means either no usable transform or an object without a manager yet; the stop methods treat
// both as nothing to do.
TovTweenObjManager* TovTweenTransform::FindManager(engine::Component* transform) {
    if (!transform || !transform->gameObject())
        return nullptr;
    return transform->gameObject()->GetComponent<TovTweenObjManager>();
}

void TovTweenTransform::StopCurrent(engine::Component* transform) {
    // Passing false means the stopped motion's callback does not run. The object stays where the
    // motion left it, and the next queued motion starts from there.
    if (TovTweenObjManager* manager = FindManager(transform))
        manager->StopCurrent(false);
}

void TovTweenTransform::StopAll(engine::Component* transform) {
    // Also discards the waiting requests, whose callbacks do not run either. The manager itself
    // stays on the object, ready for the next request.
    if (TovTweenObjManager* manager = FindManager(transform))
        manager->StopAll(false);
}

}  // namespace Tov::Base::Tween
