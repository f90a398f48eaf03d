#pragma once
// Freely scrolling content along one axis: dragging past an end slows to a fraction of the
// finger's movement, and after release the content coasts, slows down and eases back in.
#include "engine/math/Math.h"
#include "toolkit/DispatchingBehaviour.h"

namespace engine {
class Camera;
}

class SwipeContainer : public DispatchingBehaviour {
public:
    enum class State { InActive = 0, Dragging = 1, RollingOut = 2, Centering = 3 };

    State state = State::InActive;
    float speed = 0;
    engine::Ref<engine::GameObject> container;
    engine::Vector3 dragOffset{0};
    engine::Vector3 lastPosition{0};
    float deceleration = 1.5f;
    bool isVertical = true;
    engine::Vector3 lastWorldMouse{0};
    float endZoneSpeedPerc = 0.25f;
    float endZoneRollBackEase = 0.2f;
    engine::Vector3 screen{0};
    bool is3dCamera = false;
    engine::Ref<engine::Camera> overrideCamera;

    bool IsSwiping() const { return state == State::Dragging; }
    void StopSwiping(bool doRollOut);
    bool IsOutOfBounds() const;
    bool IsOutOfBounds(float& correction) const;
    void MeasureSpeed();

    void OnTouchAnywhere(const engine::Value& touch);
    void OnTouchReleaseAnywhere(const engine::Value& touch);
    void OnCenteringUpdate() {}
    void OnCenteringComplete() { state = State::InActive; }

    void Start() override;
    void Update() override;
    static void describe(engine::ClassBuilder<SwipeContainer>& b);

private:
    engine::Camera* Camera() const;
    engine::Vector3 WorldFingerPoint() const;
};
