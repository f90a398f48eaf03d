/*
 * Flips between the two driving cameras on a touch and plays a click. OnTouch works out the new
 * view, and ChangeCamera applies it by giving the two cameras opposite states.
 */
#include "game/controls/CameraSwitchButton.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/controls/BusInsideCamera.h"
#include "game/controls/BusRearCamera.h"
#include "game/situations/StopSituation.h"

void CameraSwitchButton::Awake() {
    instance = this;
}

void CameraSwitchButton::Toggle(bool _on) {
    on = _on;
    // Both parts are optional; OnTouch checks the flag as well.
    if (auto* collider = GetComponent<engine::Collider>())
        collider->SetEnabled(_on);
    if (auto* r = buttonRenderer.Get())
        r->SetEnabled(_on);
}

void CameraSwitchButton::ChangeCamera(bool inside) {
    isInside = inside;
    if (auto* cam = insideCamera.Get())
        cam->Toggle(inside);
    if (auto* cam = rearCamera.Get())
        cam->Toggle(!inside);
}

void CameraSwitchButton::OnTouch(const engine::Value&) {
    if (!on)
        return;
    // The player has chosen a view: a release keeps it.
    StopSituation::switchDrivingCameraOnRelease = false;
    const BusInsideCamera* inside = insideCamera.Get();
    // Asks the camera itself and not isInside, because BusInsideCamera::Toggle can also be called
    // directly, which leaves isInside unchanged.
    const bool insideOn = inside && inside->ownCamera && inside->ownCamera->enabled();
    ChangeCamera(!insideOn);
    if (auto* s = clickSound.Get())
        s->Play();
}

void CameraSwitchButton::describe(engine::ClassBuilder<CameraSwitchButton>& b) {
    b.Handler("OnTouch", &CameraSwitchButton::OnTouch);
}
