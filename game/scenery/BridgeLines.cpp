/*
 * Follows the hinge every frame, moving first because the aim at the far end is taken from the new
 * position.
 */
#include "game/scenery/BridgeLines.h"

#include "engine/core/Transform.h"

void BridgeLines::Start() {
    ownTransform = transform();
}

void BridgeLines::Update() {
    engine::Transform* hinge = hingePoint.Get();
    engine::Transform* end = lookAtPoint.Get();
    if (!hinge || !end)
        return;
    transform()->SetPosition(hinge->position());
    transform()->LookAt(end->position());
}
