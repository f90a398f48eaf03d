/*
 * Lets one finger spin the brush and passes the brush's wash messages on. OnTouch stores the
 * finger, OnTouchMove sets the speed from the mouse axis, and letting go adds a last flick. The
 * brush's OnCleanStart and OnCleanStop arrive here through AddEventListener, switch the particles
 * and are sent on to this object's own listeners.
 */
#include "minigames/washing/BrushController.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "minigames/washing/Brush.h"
#include "toolkit/input/InputDetectorBehaviour.h"
#include "toolkit/input/InputDetectorTouch.h"

void BrushController::describe(engine::ClassBuilder<BrushController>& b) {
    b.Handler("OnTouch", &BrushController::OnTouch)
        .Handler("OnTouchMove", &BrushController::OnTouchMove)
        .Handler("OnTouchReleaseAnywhere", &BrushController::OnTouchReleaseAnywhere)
        .Handler("OnCleanStart", &BrushController::OnCleanStart)
        .Handler("OnCleanStop", &BrushController::OnCleanStop);
}

void BrushController::Awake() {
    brush = GetComponentInChildren<Brush>(true);
    if (Brush* b = brush.Get())
        b->AddEventListener(gameObject());
    particleSystem = GetComponentInChildren<engine::ParticleSystem>(true);
}

void BrushController::OnTouch(const engine::Value& touch) {
    // The latest touch wins: a second finger takes the brush over, and moves of the first are
    // ignored from then on.
    if (auto t = touch.AsRecord<InputDetectorTouch>())
        fingerid = t->fingerId;
}

void BrushController::OnTouchMove(const engine::Value& touch) {
    auto t = touch.AsRecord<InputDetectorTouch>();
    if (!t || fingerid < 0 || t->fingerId != fingerid)
        return;
    if (Brush* b = brush.Get())
        b->Spin(engine::Input::GetAxis("Mouse X") * -Brush::SPEEDUP);
}

void BrushController::OnTouchReleaseAnywhere(const engine::Value& touch) {
    auto t = touch.AsRecord<InputDetectorTouch>();
    if (!t || fingerid < 0 || t->fingerId != fingerid)
        return;
    Release();
}

void BrushController::Release() {
    // Adds to the speed here: at -500 an axis value of 0.5 gives -750.
    if (Brush* b = brush.Get())
        b->Spin(b->currentSpeed + engine::Input::GetAxis("Mouse X") * -Brush::SPEEDUP);
    fingerid = -1;
}

void BrushController::OnCleanStart() {
    if (particleSystem)
        particleSystem->Play();
    DispatchMessage("OnCleanStart");
}

void BrushController::OnCleanStop() {
    if (particleSystem)
        particleSystem->Stop();
    DispatchMessage("OnCleanStop");
}

void BrushController::DeactivateBrush() {
    // This stops the sound alone; a spin under way runs on until the brush's Update brings it to
    // rest.
    if (Brush* b = brush.Get())
        b->Deactivate();
    if (auto* d = GetComponent<InputDetectorBehaviour>())
        d->SetEnabled(false);
    if (auto* c = GetComponent<engine::Collider>())
        c->SetEnabled(false);
}

void BrushController::ActivateBrush() {
    if (Brush* b = brush.Get())
        b->Activate();
}
