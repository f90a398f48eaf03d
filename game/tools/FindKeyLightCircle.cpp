/*
 * Lets a draggable circle search for a hidden target and finishes the search once the two are
 * close enough on screen. After each frame LateUpdate compares their viewport positions; on a hit
 * it locks the circle, glides it onto the target, then enlarges it and sends OnTargetFound. Two
 * flags steer this: isEnabled allows the check, and targetReached ends it for good. The scale
 * methods are separate tweens, several of them started by name.
 */
#include "game/tools/FindKeyLightCircle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "game/tools/FindKeyTarget.h"
#include "toolkit/SceneObjectHelper.h"
#include "toolkit/TweenParams.h"
#include "toolkit/Vector3Helper.h"
#include "toolkit/drag/Drag.h"
#include "toolkit/loader/Loader.h"

// Invoke and tween callbacks refer to these methods by string, so a renamed method needs its
// string changed too.
void FindKeyLightCircle::describe(engine::ClassBuilder<FindKeyLightCircle>& b) {
    b.Handler("EnableCircle", &FindKeyLightCircle::EnableCircle);
    b.Handler("DisableCircle", &FindKeyLightCircle::DisableCircle);
    b.Handler("ShowCircle", &FindKeyLightCircle::ShowCircle);
    b.Handler("ScalePunch", &FindKeyLightCircle::ScalePunch);
    b.Handler("CircleZoomIn", &FindKeyLightCircle::CircleZoomIn);
    b.Handler("CircleZoomOut", &FindKeyLightCircle::CircleZoomOut);
    b.Handler("ScaleUp", &FindKeyLightCircle::ScaleUp);
    b.Handler("OnOverTarget", &FindKeyLightCircle::OnOverTarget);
    b.Handler("OnLoadSequenceComplete", &FindKeyLightCircle::OnLoadSequenceComplete);
    b.Handler("LoadScene", &FindKeyLightCircle::LoadScene);
}

// An assigned override wins over the main camera. The viewport checks and MoveOverTarget read
// cameraInUse, so it has to be set before them.
void FindKeyLightCircle::PrepareCamera() {
    cameraInUse = cameraOverride ? cameraOverride.Get() : engine::Camera::main();
}

void FindKeyLightCircle::Start() {
    keyTarget = SceneObjectHelper::FindObjectByType<FindKeyTarget>();
    loader = SceneObjectHelper::FindObjectByType<Loader>();
    if (Loader* l = loader.Get())
        l->AddEventListener(gameObject());
    // The circle cannot be dragged at first; ToggleCircle(true) unlocks it.
    LockCircle(true);
    Invoke("CircleZoomIn", 0.0f);
}

void FindKeyLightCircle::LockCircle(bool isLocked) {
    if (auto* collider = gameObject()->GetComponent<engine::Collider>())
        collider->SetEnabled(!isLocked);
    if (isLocked) {
        // A drag already under way is ended explicitly, in addition to disabling the collider.
        // Unlocking does not resume it.
        if (Drag* drag = gameObject()->GetComponent<Drag>())
            drag->StopDragging();
    }
}

void FindKeyLightCircle::ToggleCircle(bool enabled) {
    isEnabled = enabled;
    for (engine::Transform* child : transform()->children()) {
        if (auto* r = child->gameObject()->GetComponentInChildren<engine::Renderer>(true)) {
            r->SetEnabled(enabled);
            // Just the first child with a renderer is switched; renderers under later children
            // keep their state.
            break;
        }
    }
    LockCircle(!enabled);
}

void FindKeyLightCircle::ShowCircle() {
    ToggleCircle(true);
    ScalePunch();
}

engine::Vector3 FindKeyLightCircle::GetViewportPosition() const {
    engine::Camera* cam = cameraInUse.Get();
    return cam ? cam->WorldToViewportPoint(transform()->position()) : engine::Vector3(0);
}

engine::Vector3 FindKeyLightCircle::GetTargetViewportPosition() const {
    FindKeyTarget* target = keyTarget.Get();
    if (!target)
        return GetViewportPosition();
    // Takes over the circle's own depth, so that only the screen offset counts. A circle at (0.5,
    // 0.5, 10) and a target at (0.53, 0.54, 4) are 0.05 apart, whatever the depth gap.
    return Vector3Helper::ModifyZ(target->GetViewportPosition(), GetViewportPosition().z);
}

bool FindKeyLightCircle::AssertTargetReached(const engine::Vector3& targetViewportPosition) const {
    return engine::Vec3::Distance(targetViewportPosition, GetViewportPosition()) <= distanceTargetReached;
}

void FindKeyLightCircle::LateUpdate() {
    // The keyTarget test matters: without a target GetTargetViewportPosition returns the circle's
    // own position, and the distance of 0 would count as a hit.
    if (!isEnabled || targetReached || !keyTarget)
        return;
    const engine::Vector3 t = GetTargetViewportPosition();
    if (!AssertTargetReached(t))
        return;
    // Latched before the move starts, so later frames do not start the tween again. Locking keeps
    // a drag from working against it.
    targetReached = true;
    LockCircle(true);
    MoveOverTarget(t);
}

void FindKeyLightCircle::MoveOverTarget(const engine::Vector3& targetViewportPosition) {
    engine::Camera* cam = cameraInUse.Get();
    if (!cam)
        return;
    TweenParams p;
    // The z of the viewport point is the circle's own depth, so the glide keeps its distance from
    // the camera.
    p.position = cam->ViewportToWorldPoint(targetViewportPosition);
    p.speed = 1;
    p.onComplete = "OnOverTarget";
    p.onCompleteTarget = gameObject();
    engine::Tween::MoveTo(gameObject(), p.ToHash());
}

void FindKeyLightCircle::OnOverTarget() {
    ScaleUp();
    DispatchMessage("OnTargetFound");
}

void FindKeyLightCircle::ScalePunch() {
    TweenParams p;
    // ScaleFrom grows from zero to the scale the circle has at the start, and easeOutBack
    // overshoots it briefly before settling.
    p.scale = engine::Vector3(0);
    p.time = 0.8f;
    p.easeType = engine::EaseType::easeOutBack;
    engine::Tween::ScaleFrom(gameObject(), p.ToHash());
}

void FindKeyLightCircle::CircleZoomIn() {
    TweenParams p;
    // Shrinks the circle to nothing; CircleZoomOut is the one that enlarges it, to 7 times in x
    // and y.
    p.scale = engine::Vector3(0);
    p.time = 1;
    p.easeType = engine::EaseType::easeInOutCubic;
    engine::Tween::ScaleTo(gameObject(), p.ToHash());
}

void FindKeyLightCircle::CircleZoomOut() {
    TweenParams p;
    p.scale = engine::Vector3(7, 7, 1);
    p.time = 1;
    p.easeType = engine::EaseType::easeInOutCubic;
    engine::Tween::ScaleTo(gameObject(), p.ToHash());
}

void FindKeyLightCircle::ScaleUp() {
    TweenParams p;
    p.scale = engine::Vector3(20, 20, 1);
    p.time = 1;
    // Holds the circle on the target for 1 s before it grows. OnTargetFound is sent without
    // waiting for this tween.
    p.delay = 1;
    p.easeType = engine::EaseType::linear;
    engine::Tween::ScaleTo(gameObject(), p.ToHash());
}
