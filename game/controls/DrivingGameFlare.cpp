/*
 * Keeps a lens flare at a fixed world offset from its former parent and switches it off between
 * tunnel entry and exit.
 */
#include "game/controls/DrivingGameFlare.h"

#include "engine/render/LensFlare.h"
#include "game/road/TunnelMarker.h"

void DrivingGameFlare::Start() {
    ownFlare = GetComponent<engine::LensFlare>();
    ownTransform = transform();
    // Read before the detach below, which clears the parent.
    target = transform()->parent();
    // It follows the target's position only, so it lives at the root.
    transform()->SetParent(nullptr, true);
    // Measured in world axes: a flare at (5, 20, 0) over a target at (5, 0, 0) gives (0, 20, 0),
    // whichever way the target later turns.
    if (engine::Transform* t = target.Get())
        offset = transform()->position() - t->position();
    TunnelMarker::onTunnelEnter.Add(this, &DrivingGameFlare::OnTunnelEnter);
    TunnelMarker::onTunnelExit.Add(this, &DrivingGameFlare::OnTunnelExit);
}

void DrivingGameFlare::Update() {
    if (engine::Transform* t = target.Get())
        transform()->SetPosition(t->position() + offset);
}

void DrivingGameFlare::OnDestroy() {
    // The events are class-wide and outlive this flare.
    TunnelMarker::onTunnelEnter.Remove(this, &DrivingGameFlare::OnTunnelEnter);
    TunnelMarker::onTunnelExit.Remove(this, &DrivingGameFlare::OnTunnelExit);
}

void DrivingGameFlare::OnTunnelEnter(TunnelMarker*) {
    if (auto* flare = ownFlare.Get())
        flare->SetEnabled(false);
}

void DrivingGameFlare::OnTunnelExit(TunnelMarker*) {
    if (auto* flare = ownFlare.Get())
        flare->SetEnabled(true);
}
