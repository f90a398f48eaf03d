/*
 * Lets a loose engine part be dragged, dropped and fitted. Start() keeps the original scale and
 * schedules a fit to the drag depth; a release after a touch makes the part hop, and entering the
 * trigger of the place with the matching name switches off its physics and tweens it there. When
 * that tween ends, OnEnginePartPlaced is sent with the part itself. A placeholder has to be
 * recorded before the delayed FitScaleOnDepth() call, or the scale is left alone.
 */
#include "minigames/engine/EnginePart.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "minigames/engine/EnginePlaceholder.h"
#include "toolkit/TweenParams.h"
#include "toolkit/drag/PhysDrag.h"

namespace Vec3 = engine::Vec3;
using engine::Vector3;

void EnginePart::describe(engine::ClassBuilder<EnginePart>& b) {
    b.Handler("OnTouch", &EnginePart::OnTouch)
        .Handler("OnTouchReleaseAnywhere", &EnginePart::OnTouchReleaseAnywhere)
        .Handler("FitScaleOnDepth", &EnginePart::FitScaleOnDepth)
        .Handler("OnBackAnimationOver", &EnginePart::OnBackAnimationOver);
}

void EnginePart::Start() {
    drag = GetComponent<PhysDrag>();
    // Saved before any fitting, because FitScaleOnDepth() multiplies it and Back() restores it.
    scaleOnEngine = transform()->localScale();
    Invoke("FitScaleOnDepth", 0.0001f);
}

void EnginePart::FitScaleOnDepth() {
    engine::Camera* camera = engine::Camera::main();
    EnginePlaceholder* place = placeholder.Get();
    PhysDrag* d = drag.Get();
    if (!camera || !place || !d)
        return;
    const Vector3 eye = camera->transform()->position();
    const float d1 = Vec3::Distance(eye, place->transform()->position());
    // Written this way round, the test rejects NaN as well as 0 before the division.
    if (!(d1 > 0))
        return;
    const float d2 = Vec3::Distance(eye, d->GetTarget(Vec3::Normalized(place->transform()->position() - eye)));
    // Keeps the apparent size equal at both depths: 10 units to the place and 5 to the drag point
    // give half the scale.
    transform()->SetLocalScale(scaleOnEngine * (d2 / d1));
}

void EnginePart::OnTouch(const engine::Value&) {
    dragged = true;
}

void EnginePart::OnTouchReleaseAnywhere(const engine::Value&) {
    if (!dragged)
        return;
    JumpOff(1);
    dragged = false;
}

void EnginePart::JumpOff(float velocity) {
    auto* body = GetComponent<engine::Rigidbody>();
    if (!body || body->isKinematic())
        return;
    const float a = engine::Random::Range(0.0f, 360.0f);
    // A random heading about the vertical; added to the up vector it gives a 45 degree hop, about
    // 0.71 up and 0.71 sideways at velocity 1.
    const Vector3 forward = engine::Quat::Euler(Vector3(0, a, 0)) * Vector3(0, 0, 1);
    body->AddForce(Vec3::Normalized(Vector3(0, 1, 0) + forward) * velocity, engine::ForceMode::VelocityChange);
}

void EnginePart::OnTriggerEnter(engine::Collider* other) {
    auto* own = GetComponent<engine::Collider>();
    if (!other || !own || !own->enabled() || other->gameObject()->name() != kPlacePrefix + gameObject()->name())
        return;
    // Switched off first, so a further trigger event fails the enabled() test above and the part
    // is placed once.
    own->SetEnabled(false);
    EnginePlaceholder* place = other->gameObject()->GetComponentInChildren<EnginePlaceholder>(true);
    other->SetEnabled(false);
    if (place)
        place->Fadeout();
    Back(place ? place->transform()->position() : other->transform()->position());
}

void EnginePart::Back(const Vector3& position) {
    if (auto* c = GetComponent<engine::Collider>())
        c->SetEnabled(false);
    transform()->SetLocalScale(scaleOnEngine);
    // Gravity and forces would work against the tween, and a kinematic body also makes JumpOff()
    // return early.
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        body->SetUseGravity(false);
        body->SetIsKinematic(true);
    }
    if (PhysDrag* d = drag.Get())
        d->SetEnabled(false);
    dragged = false;
    TweenParams p;
    p.position = position;
    p.time = kSnapTime;
    p.onComplete = "OnBackAnimationOver";
    p.onCompleteTarget = gameObject();
    engine::Tween::MoveTo(gameObject(), p.ToHash());
}

void EnginePart::OnBackAnimationOver() {
    engine::Debug::Log("Engine part placed: " + gameObject()->name());
    DispatchMessage("OnEnginePartPlaced", engine::Value(this));
}

void EnginePart::RecordPositionOnEngine(EnginePlaceholder* place) {
    placeholder = place;
}
