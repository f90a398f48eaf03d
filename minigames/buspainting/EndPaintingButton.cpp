/*
 * Slides the button in and out and shakes it when the player is idle. Update counts the time
 * without a moving finger and starts the shake once that passes the threshold. A touch is reported
 * to listeners at once, without waiting for the punch animation to end.
 */
#include "minigames/buspainting/EndPaintingButton.h"

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "toolkit/TweenParams.h"

namespace {

// A finger or mouse button held still counts as inactivity.
bool AnyFingerMoving() {
    for (const engine::Touch& t : engine::Input::touches())
        if (t.phase == engine::TouchPhase::Moved)
            return true;
    return engine::Input::GetMouseButton(0) &&
           (engine::Input::GetAxisRaw("Mouse X") != 0.0f || engine::Input::GetAxisRaw("Mouse Y") != 0.0f);
}

// The move is relative, so showing twice would push the button 4 units; the isShown checks in Show
// and Hide prevent that.
void Slide(engine::GameObject* o, float dx) {
    TweenParams p;
    p.amount = engine::Vector3(dx, 0, 0);
    p.time = 0.5f;
    engine::Tween::MoveBy(o, p.ToHash());
}

}  // namespace

void EndPaintingButton::describe(engine::ClassBuilder<EndPaintingButton>& b) {
    b.Handler("OnTouch", &EndPaintingButton::OnTouch);
}

void EndPaintingButton::Show() {
    if (isShown)
        return;
    Slide(gameObject(), 2.0f);
    isShown = true;
}

void EndPaintingButton::Hide() {
    if (!isShown)
        return;
    Slide(gameObject(), -2.0f);
    isShown = false;
}

void EndPaintingButton::Activate() {
    if (auto* c = GetComponent<engine::Collider>())
        c->SetEnabled(true);
}

void EndPaintingButton::Deactivate() {
    if (auto* c = GetComponent<engine::Collider>())
        c->SetEnabled(false);
}

void EndPaintingButton::Update() {
    auto* anim = GetComponent<engine::Animation>();
    if (!shakeActivated || AnyFingerMoving()) {
        if (anim)
            anim->Stop();
        // Also reset while shaking is off, so turning it on starts a full waiting period.
        timeInactive = 0.0f;
        return;
    }
    timeInactive += engine::Time::deltaTime();
    // timeInactive is not reset here, so the shake starts again as soon as a clip that ends has
    // finished.
    if (timeInactive > INACTIVE_THRESHOLD && anim && !anim->isPlaying())
        anim->Play();
}

void EndPaintingButton::OnTouch(const engine::Value&) {
    TweenParams p;
    p.amount = engine::Vector3(2, 3, 2);
    p.time = 2.0f;
    engine::Tween::PunchScale(gameObject(), p.ToHash());
    DispatchMessage("OnEndProcessCalled", engine::Value(this));
}
