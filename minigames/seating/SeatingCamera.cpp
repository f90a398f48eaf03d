/*
 * Switches the seating view's camera and audio listener on and off together, and keeps the camera
 * entered with the touch detector from Start until destruction.
 */
#include "minigames/seating/SeatingCamera.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "toolkit/input/InputDetectorBehaviour.h"

engine::Camera* SeatingCamera::GetCamera() const {
    return ownCamera.Get();
}

void SeatingCamera::Awake() {
    instance = this;
}

void SeatingCamera::Start() {
    ownTransform = transform();
    ownCamera = GetComponent<engine::Camera>();
    ownAudioListener = GetComponent<engine::AudioListener>();
    // Toggle works through the references fetched above, so it has to come after them to switch
    // anything off.
    Toggle(false);
    if (engine::Camera* cam = ownCamera.Get()) {
        InputDetectorBehaviour::AddExclusiveCamera(cam);
        exclusiveCamera_ = cam;
    }
}

void SeatingCamera::OnDestroy() {
    // The camera entered in Start is the one taken out again.
    if (engine::Camera* cam = exclusiveCamera_.Get())
        InputDetectorBehaviour::RemoveExclusiveCamera(cam);
    exclusiveCamera_ = nullptr;
}

void SeatingCamera::Toggle(bool _on) {
    on = _on;
    if (auto* l = ownAudioListener.Get())
        l->SetEnabled(on);
    if (auto* c = ownCamera.Get())
        c->SetEnabled(on);
}
