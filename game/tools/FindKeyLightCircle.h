/*
 * Declares the circle's camera, target and animation entry points. Awake runs PrepareCamera, so
 * the camera choice is made before Start, and the work of a frame hangs on LateUpdate. Positions
 * handed to AssertTargetReached and MoveOverTarget are viewport coordinates, not world ones.
 */
#pragma once
// A light circle the child drags until it lies over the key; it then glides onto the key,
// grows and reports "OnTargetFound" to its listeners.
#include "engine/math/Math.h"
#include "toolkit/DispatchingBehaviour.h"

namespace engine {
class Camera;
}
class Loader;
class FindKeyTarget;

class FindKeyLightCircle : public DispatchingBehaviour {
public:
    engine::Ref<engine::Camera> cameraOverride;
    engine::Ref<engine::Camera> cameraInUse;
    engine::Ref<Loader> loader;
    engine::Ref<FindKeyTarget> keyTarget;
    float distanceTargetReached = 0.1f;
    bool targetReached = false;
    bool isEnabled = false;

    void PrepareCamera();
    void LockCircle(bool isLocked);
    engine::Vector3 GetTargetViewportPosition() const;
    bool AssertTargetReached(const engine::Vector3& targetViewportPosition) const;
    void MoveOverTarget(const engine::Vector3& targetViewportPosition);
    engine::Vector3 GetViewportPosition() const;
    // Both switches go through ToggleCircle, so a change to enabling belongs there and covers
    // either direction.
    void EnableCircle() { ToggleCircle(true); }
    void DisableCircle() { ToggleCircle(false); }
    void ToggleCircle(bool enabled);
    void ShowCircle();
    void ScalePunch();
    void CircleZoomIn();
    void CircleZoomOut();
    void ScaleUp();
    void OnOverTarget();
    // Does nothing here, so calling it has no effect.
    void OnLoadSequenceComplete() {}
    void LoadScene() {}

    void Awake() override { PrepareCamera(); }
    void Start() override;
    void LateUpdate() override;
    static void describe(engine::ClassBuilder<FindKeyLightCircle>& b);
};
