/*
 * Shakes the bus when it enters the trigger, and moves the bump in or out of its place.
 */
#include "game/road/SpeedBump.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/vehicles/Bus.h"

void SpeedBump::Start() {
    bus = Bus::GetInstance();
    if (Bus* b = bus.Get())
        busTransform = b->GetTransform();
    ownTransform = transform();
    origLocalPosition = transform()->localPosition();
}

void SpeedBump::Toggle(bool on) {
    // Both places are worked out from the position stored in Start, so repeated calls do not add
    // up, but Start must have run first.
    transform()->SetLocalPosition(on ? origLocalPosition : origLocalPosition + kLift);
}

void SpeedBump::OnTriggerEnter(engine::Collider* other) {
    engine::Transform* node = busTransform.Get();
    if (!node || !other || other->transform() != node)
        return;
    if (Bus* b = bus.Get())
        b->ShakeFromBump();
}
