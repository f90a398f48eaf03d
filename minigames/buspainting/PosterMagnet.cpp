/*
 * Follows one finger on a draggable magnet and sends the same messages as the tearing area:
 * OnHoldPaper on touch, TearPaper when that finger lifts and OnReleasePaper when the magnet is put
 * back. Start() records the home position from which the drag distance is measured.
 */
#include "minigames/buspainting/PosterMagnet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "toolkit/drag/Drag.h"
#include "toolkit/input/InputDetectorTouch.h"

void PosterMagnet::describe(engine::ClassBuilder<PosterMagnet>& b) {
    b.Handler("OnTouch", &PosterMagnet::OnTouch);
    b.Handler("OnDrag", &PosterMagnet::OnDrag);
    b.Handler("OnTouchReleaseAnywhere", &PosterMagnet::OnTouchReleaseAnywhere);
}

void PosterMagnet::Start() {
    initialPosition = transform()->position();
    drag = GetComponent<Drag>();
}

void PosterMagnet::OnTouch(const engine::Value& value) {
    auto touch = value.AsRecord<InputDetectorTouch>();
    // Remembers the finger, using 0 for a value that holds no touch; -1 means no finger is held.
    fingerid = touch ? touch->fingerId : 0;
    DispatchMessage("OnHoldPaper");
}

void PosterMagnet::OnDrag(const engine::Value&) {
    // Straight-line world distance: 3 units across and 4 up give 5.
    distanceFromInitialPosition = glm::length(transform()->position() - initialPosition);
}

void PosterMagnet::OnTouchReleaseAnywhere(const engine::Value& value) {
    auto touch = value.AsRecord<InputDetectorTouch>();
    if (!touch || fingerid == -1 || touch->fingerId != fingerid)
        return;
    fingerid = -1;
    DispatchMessage("TearPaper");
}

void PosterMagnet::StopDragging() {
    if (Drag* d = drag.Get(); d && d->dragging)
        d->StopDragging();
}

void PosterMagnet::SetToInitialPosition() {
    // The drag is ended first so that it does not pull the magnet away from the position set next.
    StopDragging();
    transform()->SetPosition(initialPosition);
    distanceFromInitialPosition = 0.0f;
    DispatchMessage("OnReleasePaper");
}

void PosterMagnet::Activate() {
    if (auto* c = GetComponent<engine::Collider>())
        c->SetEnabled(true);
}

void PosterMagnet::Deactivate() {
    if (auto* c = GetComponent<engine::Collider>())
        c->SetEnabled(false);
}
