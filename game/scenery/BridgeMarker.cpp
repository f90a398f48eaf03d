#include "game/scenery/BridgeMarker.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/vehicles/Bus.h"
#include "toolkit/audio/AudioPool.h"

void BridgeMarker::Start() {
    if (Bus* bus = Bus::GetInstance())
        busTransform = bus->transform();
    if (auto* r = gameObject()->GetComponent<engine::Renderer>())
        r->SetEnabled(false);
}

bool BridgeMarker::IsBus(engine::Collider* other) const {
    for (engine::Transform* t = other ? other->transform() : nullptr; t; t = t->parent())
        if (t == busTransform.Get())
            return true;
    return false;
}

void BridgeMarker::OnTriggerEnter(engine::Collider* other) {
    if (IsBus(other))
        lastBusPosition = busTransform->position();
}

void BridgeMarker::OnTriggerStay(engine::Collider* other) {
    if (IsBus(other))
        busInside = true;
}

void BridgeMarker::Update() {
    engine::Transform* bus = busTransform.Get();
    if (!busInside || !bus)
        return;
    const engine::Vector3 position = bus->position();
    // Measured from the last plank, not from the last frame: a bus that moves less than a
    // beam per frame still clatters once per beam.
    if (engine::Vec3::Distance(position, lastBusPosition) <= beamWidth)
        return;
    AudioPool* p = pool.Get();
    engine::AudioSource* source =
        p && audioClip ? p->GetSource(audioClip, soundDistance, engine::AudioRolloffMode::Linear) : nullptr;
    if (source) {
        source->transform()->SetPosition(position);
        source->Play();
    }
    lastBusPosition = position;
}

void BridgeMarker::LateUpdate() {
    // Set again by the next physics step that finds the bus inside.
    busInside = false;
}
