/*
 * Turns touch messages into braking. A touch stores its finger id, Update brakes the bus in each
 * frame while an id is stored, and the release of that same finger clears it.
 */
#include "game/controls/BrakeButton.h"

#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/vehicles/Bus.h"
#include "toolkit/input/InputDetectorTouch.h"

void BrakeButton::Awake() {
    instance = this;
}

void BrakeButton::Start() {
    bus = Bus::GetInstance();
}

void BrakeButton::Toggle(bool _on) {
    on = _on;
    if (auto* r = GetComponent<engine::Renderer>())
        r->SetEnabled(_on);
}

void BrakeButton::OnTouch(const engine::Value& value) {
    auto touch = value.AsRecord<InputDetectorTouch>();
    // -1 means no finger holds the button. A second finger is ignored until the first lifts.
    if (!touch || !on || fingerId != -1)
        return;
    fingerId = touch->fingerId;
}

void BrakeButton::OnTouchReleaseAnywhere(const engine::Value& value) {
    auto touch = value.AsRecord<InputDetectorTouch>();
    // Another finger's release must not end the braking.
    if (touch && touch->fingerId == fingerId)
        fingerId = -1;
}

void BrakeButton::Update() {
    if (fingerId == -1)
        return;
    if (Bus* b = bus.Get())
        b->Brake();
}

void BrakeButton::describe(engine::ClassBuilder<BrakeButton>& b) {
    b.Handler("OnTouch", &BrakeButton::OnTouch).Handler("OnTouchReleaseAnywhere", &BrakeButton::OnTouchReleaseAnywhere);
}
