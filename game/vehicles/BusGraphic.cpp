/*
 * Moves a graphic's local height whenever the inside camera reports a change of visibility. The
 * subscription from Start is undone in OnDestroy, so the camera's event keeps no handler of a
 * destroyed object.
 */
#include "game/vehicles/BusGraphic.h"

#include "engine/core/Transform.h"
#include "game/controls/BusInsideCamera.h"

void BusGraphic::Start() {
    ownTransform = transform();
    if (auto* inside = insideCamera.Get())
        inside->onToggleVisible.Add(this, &BusGraphic::OnInsideCameraToggle);
}

void BusGraphic::OnDestroy() {
    if (auto* inside = insideCamera.Get())
        inside->onToggleVisible.Remove(this, &BusGraphic::OnInsideCameraToggle);
}

void BusGraphic::OnInsideCameraToggle(bool visible) {
    engine::Transform* t = ownTransform.Get();
    if (!t)
        return;
    // Keeps x and z; switching off sets y to 0, not to an earlier height.
    engine::Vector3 p = t->localPosition();
    p.y = visible ? graphicHeightWhenInsideCam : 0.0f;
    t->SetLocalPosition(p);
}
