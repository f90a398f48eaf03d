/*
 * Adds a LineTrailDrawer to its own object in Awake, feeds it the object's position and passes the
 * drawing calls on to it. Until Awake has run, or once the drawer is gone, those calls do nothing.
 */
#include "toolkit/lines/FollowingLineTrailDrawer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void FollowingLineTrailDrawer::Awake() {
    LineTrailDrawer* d = gameObject()->AddComponent<LineTrailDrawer>();
    // By id: the callback must not outlive the object it reads.
    const engine::Ref<engine::Transform> self(transform());
    d->lineInput = [self] {
        engine::Transform* t = self.Get();
        return t ? t->position() : engine::Vector3(0);
    };
    // Copied once: later changes to these fields do not reach the drawer.
    d->lineWidth = lineWidth;
    d->drawInterval = drawInterval;
    d->material = material;
    drawer = d;
}

void FollowingLineTrailDrawer::SetColor(const engine::Color& color) {
    if (LineTrailDrawer* d = drawer.Get()) {
        d->color = color;
        // Redraws at once so that the points already laid down change colour too.
        d->DrawPoints(d->points);
    }
}

void FollowingLineTrailDrawer::StartDrawing() {
    if (LineTrailDrawer* d = drawer.Get())
        d->StartDrawing();
}

void FollowingLineTrailDrawer::StopDrawing() {
    if (LineTrailDrawer* d = drawer.Get())
        d->StopDrawing();
}

void FollowingLineTrailDrawer::Clear() {
    if (LineTrailDrawer* d = drawer.Get())
        d->Clear();
}
