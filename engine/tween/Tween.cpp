/*
 * Static front door to the tween system of the current world; no tween state is kept here. Each
 * start call names a TweenKind and passes its arguments through Launch to TweenSystem::Start. The
 * short overloads pack their parameters into the same keyed arguments a caller could write by
 * hand, so both forms take one path. Stop and Count calls go to the same system, which means they
 * reach only the tweens of the world that is current when they are called.
 */
#include "engine/tween/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

namespace {

// Looked up on every call instead of cached, so a change of the current world takes effect at
// once.
TweenSystem& Tweens() {
    return World::Current().System<TweenSystem>();
}

// The target is passed on unchecked, so a null one is left to Start to deal with.
void Launch(TweenKind kind, GameObject* target, const TweenArgs& args) {
    Tweens().Start(kind, target, args);
}

}  // namespace

void Tween::MoveTo(GameObject* t, const TweenArgs& a) {
    Launch(TweenKind::MoveTo, t, a);
}
// MoveTo(t, p, 2) equals passing {{"position", p}, {"time", 2.0f}}. Other settings need the keyed
// form.
void Tween::MoveTo(GameObject* t, const Vector3& p, float time) {
    Launch(TweenKind::MoveTo, t, {{"position", p}, {"time", time}});
}
void Tween::MoveBy(GameObject* t, const TweenArgs& a) {
    Launch(TweenKind::MoveBy, t, a);
}
// By and Add tweens share the key "amount"; only the kind tells the system how to apply it.
void Tween::MoveBy(GameObject* t, const Vector3& amount, float time) {
    Launch(TweenKind::MoveBy, t, {{"amount", amount}, {"time", time}});
}
void Tween::MoveFrom(GameObject* t, const TweenArgs& a) {
    Launch(TweenKind::MoveFrom, t, a);
}
// Uses the same "position" key as MoveTo, so the kind alone marks the value as belonging to a From
// tween.
void Tween::MoveFrom(GameObject* t, const Vector3& p, float time) {
    Launch(TweenKind::MoveFrom, t, {{"position", p}, {"time", time}});
}
void Tween::MoveAdd(GameObject* t, const TweenArgs& a) {
    Launch(TweenKind::MoveAdd, t, a);
}
void Tween::MoveAdd(GameObject* t, const Vector3& amount, float time) {
    Launch(TweenKind::MoveAdd, t, {{"amount", amount}, {"time", time}});
}

void Tween::ScaleTo(GameObject* t, const TweenArgs& a) {
    Launch(TweenKind::ScaleTo, t, a);
}
// The key follows the property: "scale" here, "rotation" for RotateTo and RotateFrom. A misspelt
// key would still compile, since keys are plain strings.
void Tween::ScaleTo(GameObject* t, const Vector3& s, float time) {
    Launch(TweenKind::ScaleTo, t, {{"scale", s}, {"time", time}});
}
void Tween::ScaleBy(GameObject* t, const TweenArgs& a) {
    Launch(TweenKind::ScaleBy, t, a);
}
void Tween::ScaleBy(GameObject* t, const Vector3& amount, float time) {
    Launch(TweenKind::ScaleBy, t, {{"amount", amount}, {"time", time}});
}
void Tween::ScaleFrom(GameObject* t, const TweenArgs& a) {
    Launch(TweenKind::ScaleFrom, t, a);
}
void Tween::ScaleFrom(GameObject* t, const Vector3& s, float time) {
    Launch(TweenKind::ScaleFrom, t, {{"scale", s}, {"time", time}});
}
void Tween::ScaleAdd(GameObject* t, const TweenArgs& a) {
    Launch(TweenKind::ScaleAdd, t, a);
}
void Tween::ScaleAdd(GameObject* t, const Vector3& amount, float time) {
    Launch(TweenKind::ScaleAdd, t, {{"amount", amount}, {"time", time}});
}

void Tween::RotateTo(GameObject* t, const TweenArgs& a) {
    Launch(TweenKind::RotateTo, t, a);
}
// The rotation travels as a Vector3, not as a quaternion.
void Tween::RotateTo(GameObject* t, const Vector3& r, float time) {
    Launch(TweenKind::RotateTo, t, {{"rotation", r}, {"time", time}});
}
void Tween::RotateBy(GameObject* t, const TweenArgs& a) {
    Launch(TweenKind::RotateBy, t, a);
}
void Tween::RotateBy(GameObject* t, const Vector3& amount, float time) {
    Launch(TweenKind::RotateBy, t, {{"amount", amount}, {"time", time}});
}
void Tween::RotateFrom(GameObject* t, const TweenArgs& a) {
    Launch(TweenKind::RotateFrom, t, a);
}
void Tween::RotateFrom(GameObject* t, const Vector3& r, float time) {
    Launch(TweenKind::RotateFrom, t, {{"rotation", r}, {"time", time}});
}
void Tween::RotateAdd(GameObject* t, const TweenArgs& a) {
    Launch(TweenKind::RotateAdd, t, a);
}
void Tween::RotateAdd(GameObject* t, const Vector3& amount, float time) {
    Launch(TweenKind::RotateAdd, t, {{"amount", amount}, {"time", time}});
}

void Tween::ColorTo(GameObject* t, const TweenArgs& a) {
    Launch(TweenKind::ColorTo, t, a);
}
void Tween::ColorTo(GameObject* t, const Color& c, float time) {
    Launch(TweenKind::ColorTo, t, {{"color", c}, {"time", time}});
}
void Tween::FadeTo(GameObject* t, const TweenArgs& a) {
    Launch(TweenKind::FadeTo, t, a);
}
// Takes a single float under "alpha", where ColorTo sends a whole Color under "color".
void Tween::FadeTo(GameObject* t, float alpha, float time) {
    Launch(TweenKind::FadeTo, t, {{"alpha", alpha}, {"time", time}});
}

// Has only the keyed form here, so the caller supplies every argument.
void Tween::ValueTo(GameObject* t, const TweenArgs& a) {
    Launch(TweenKind::ValueTo, t, a);
}

void Tween::PunchPosition(GameObject* t, const TweenArgs& a) {
    Launch(TweenKind::PunchPosition, t, a);
}
// Punches and shakes take an "amount" like the By tweens and differ from them only in kind.
void Tween::PunchPosition(GameObject* t, const Vector3& amount, float time) {
    Launch(TweenKind::PunchPosition, t, {{"amount", amount}, {"time", time}});
}
void Tween::PunchScale(GameObject* t, const TweenArgs& a) {
    Launch(TweenKind::PunchScale, t, a);
}
void Tween::PunchScale(GameObject* t, const Vector3& amount, float time) {
    Launch(TweenKind::PunchScale, t, {{"amount", amount}, {"time", time}});
}
void Tween::ShakePosition(GameObject* t, const TweenArgs& a) {
    Launch(TweenKind::ShakePosition, t, a);
}
void Tween::ShakePosition(GameObject* t, const Vector3& amount, float time) {
    Launch(TweenKind::ShakePosition, t, {{"amount", amount}, {"time", time}});
}

// Stops tweens on all targets of the current world, unlike the overloads that take a target.
void Tween::Stop() {
    Tweens().StopAll();
}
void Tween::Stop(GameObject* target) {
    Tweens().Stop(target);
}
// A null target does nothing here, because the child search would dereference it.
void Tween::Stop(GameObject* target, bool includeChildren) {
    if (!target)
        return;
    if (!includeChildren) {
        Tweens().Stop(target);
        return;
    }
    // Transforms serve as the way to list the objects of the hierarchy. The target gets no
    // separate Stop, so this relies on the search returning its own transform too.
    for (Transform* t : target->GetComponentsInChildren<Transform>(true)) Tweens().Stop(t->gameObject());
}
void Tween::Stop(GameObject* target, std::string_view type) {
    Tweens().Stop(target, type);
}
// Selects by tween name alone, whichever object the tween runs on.
void Tween::StopByName(std::string_view name) {
    Tweens().StopByName(name);
}

int Tween::Count() {
    return Tweens().Count();
}
// Null counts as a target without tweens and gives 0, not the total that Count() returns.
int Tween::Count(GameObject* target) {
    return target ? Tweens().Count(target) : 0;
}
// The type text goes to the system unchanged, as in the matching Stop, so how it is compared is
// decided there.
int Tween::Count(GameObject* target, std::string_view type) {
    return target ? Tweens().Count(target, type) : 0;
}

// Tweens are world records, not components: there is no class to register. Kept so that
// every engine library has its register function.
void RegisterTweenClasses() {}

}  // namespace engine
