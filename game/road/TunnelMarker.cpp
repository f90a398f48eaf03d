/*
 * Keeps a shared list of the tunnel triggers the bus is in and turns its filling and emptying into
 * one enter and one exit event for a run of overlapping markers. The patch arms a marker through
 * OnPatchActiveChange, and the bus's entry disarms it.
 */
#include "game/road/TunnelMarker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/road/Patch.h"
#include "game/vehicles/Bus.h"

TunnelMarker::OnTunnelEnter TunnelMarker::onTunnelEnter;
TunnelMarker::OnTunnelExit TunnelMarker::onTunnelExit;
std::vector<engine::Ref<TunnelMarker>> TunnelMarker::touchingMarkers;

void TunnelMarker::ResetClassState() {
    onTunnelEnter.Clear();
    onTunnelExit.Clear();
    touchingMarkers.clear();
}

void TunnelMarker::Awake() {
    touchingMarkers.clear();
}

void TunnelMarker::Start() {
    // If there is no bus yet, the reference stays empty and both trigger methods ignore every
    // collider.
    if (Bus* bus = Bus::GetInstance())
        busTransform = bus->GetTransform();
    if (auto* renderer = GetComponent<engine::Renderer>())
        renderer->SetEnabled(false);
    if (Patch* p = patch.Get())
        p->onActiveChange.Add(this, &TunnelMarker::OnPatchActiveChange);
}

void TunnelMarker::OnDestroy() {
    if (Patch* p = patch.Get())
        p->onActiveChange.Remove(this, &TunnelMarker::OnPatchActiveChange);
}

void TunnelMarker::OnPatchActiveChange(Patch* /*patch*/, bool active) {
    allowTouch = active;
}

void TunnelMarker::OnTriggerEnter(engine::Collider* other) {
    engine::Transform* bus = busTransform.Get();
    if (!bus || !other || other->transform() != bus || !allowTouch)
        return;
    allowTouch = false;
    // Tested before the marker is added. Entering A, then B, then leaving A and B gives list sizes
    // 1, 2, 1, 0: enter is raised at A's entry, exit when B is left.
    if (touchingMarkers.empty())
        onTunnelEnter.Raise(this);
    touchingMarkers.push_back(this);
}

void TunnelMarker::OnTriggerExit(engine::Collider* other) {
    engine::Transform* bus = busTransform.Get();
    if (!bus || !other || other->transform() != bus)
        return;
    // Searched by identity, since markers need not be left in the order they were entered.
    auto it = std::find_if(touchingMarkers.begin(), touchingMarkers.end(),
                           [&](const engine::Ref<TunnelMarker>& m) { return m == this; });
    if (it != touchingMarkers.end())
        touchingMarkers.erase(it);
    if (touchingMarkers.empty())
        onTunnelExit.Raise(this);
}
