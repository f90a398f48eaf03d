/*
 * Toggle keeps the camera and its audio listener in step with the on flag, and Update turns the
 * camera towards the bus while both on and lookAtBus are set. Start leaves it switched off until
 * someone calls Toggle(true).
 */
#include "game/situations/BusStopCamera.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/controls/BusRearCamera.h"
#include "game/vehicles/Bus.h"

void BusStopCamera::Awake() {
    ownCamera = GetComponent<engine::Camera>();
    ownTransform = transform();
    ownAudioListener = GetComponent<engine::AudioListener>();
}

void BusStopCamera::Start() {
    Awake();
    // Takes over the viewing distance of the rear camera; if any link is missing, the camera keeps
    // its own.
    if (auto* rear = BusRearCamera::GetInstance())
        if (auto* rearCam = rear->GetCamera())
            if (auto* cam = ownCamera.Get())
                cam->farClipPlane = rearCam->farClipPlane;
    Toggle(false);
}

void BusStopCamera::Toggle(bool _on) {
    on = _on;
    // Looked up at each switch, so a bus that appeared after Start is still found.
    if (auto* b = Bus::GetInstance())
        busTransform = b->GetTransform();
    if (auto* l = ownAudioListener.Get())
        l->SetEnabled(on);
    if (auto* c = ownCamera.Get())
        c->SetEnabled(on);
}

void BusStopCamera::Update() {
    if (!on || !lookAtBus)
        return;
    auto* own = ownTransform.Get();
    auto* target = busTransform.Get();
    if (own && target)
        own->LookAt(target->position(), engine::Vec3::up);
}

engine::Camera* BusStopCamera::GetCamera() const {
    return ownCamera.Get();
}

void BusStopCamera::describe(engine::ClassBuilder<BusStopCamera>&) {}
