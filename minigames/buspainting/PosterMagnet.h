#pragma once
// A draggable magnet on the poster that reports holding and tearing like the corner
// does; nothing listens to it in this game.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Value.h"
#include "engine/math/Math.h"
#include "toolkit/DispatchingBehaviour.h"

class Drag;

class PosterMagnet : public DispatchingBehaviour {
public:
    int fingerid = -1;
    engine::Ref<Drag> drag;
    engine::Vector3 initialPosition{0};
    float distanceFromInitialPosition = 0.0f;

    float DistanceFromInitialPosition() const { return distanceFromInitialPosition; }
    void SetToInitialPosition();
    void StopDragging();
    void Activate();
    void Deactivate();

    void OnTouch(const engine::Value& touch);
    void OnDrag(const engine::Value& drag);
    void OnTouchReleaseAnywhere(const engine::Value& touch);

    void Start() override;

    static void describe(engine::ClassBuilder<PosterMagnet>& b);
};
