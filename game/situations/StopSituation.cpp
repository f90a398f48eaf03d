#include "game/situations/StopSituation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/controls/BusInsideCamera.h"
#include "game/controls/BusRearCamera.h"
#include "game/controls/CameraSwitchButton.h"
#include "game/controls/NewGearShifter.h"
#include "game/road/Patch.h"
#include "game/situations/BusStopCamera.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/Bus.h"
#include "minigames/seating/SeatingCamera.h"

using engine::Debug;
using engine::Transform;
using engine::Vector3;

namespace {

// Whether the contact is the body whose node is `node`: the collider's own node or
// that of the rigid body it belongs to.
bool IsBody(engine::Collider* other, const Transform* node) {
    if (!other || !node)
        return false;
    if (other->transform() == node)
        return true;
    auto* body = other->attachedRigidbody();
    return body && body->transform() == node;
}

bool IsNode(const Transform* body, const engine::Ref<Transform>& node) {
    return body && node.Get() == body;
}

// The scene's AI car, when it has one.
Transform* FindAICarTransform() {
    AIVehicle* ai = AIVehicle::GetInstance();
    return ai ? ai->GetTransform() : nullptr;
}

}  // namespace

void StopSituation::Awake() {
    anyWasReleasedBefore = false;
    currentlyTouchedSituations.clear();
}

void StopSituation::Start() {
    for (Transform* t = transform(); t; t = t->parent()) {
        if (auto* p = t->gameObject()->GetComponent<Patch>()) {
            patch_ = p;
            p->onActiveChange.Add(this, &StopSituation::OnPatchActiveChange);
            break;
        }
    }
    throttleButton = NewGearShifter::GetInstance();
    bus = Bus::GetInstance();
    if (Transform* ai = FindAICarTransform())
        aiTransform = ai;
    for (const auto& point : {driveInPoint, stopPoint})
        if (Transform* t = point.Get())
            for (auto* r : t->gameObject()->GetComponents<engine::Renderer>()) r->SetEnabled(false);
    startFrameCount = engine::Time::frameCount();
}

void StopSituation::OnPatchActiveChange(Patch* /*patch*/, bool active) {
    state = active ? State::Waiting : State::Left;
    on = active;
}

void StopSituation::OnTriggerEnter(engine::Collider* other) {
    if (!other)
        return;
    Transform* node = other->transform();
    // Report the body as the node the situation compares with (the bus or the AI car).
    if (auto* b = bus.Get(); b && IsBody(other, b->GetTransform()))
        node = b->GetTransform();
    else if (IsBody(other, aiTransform.Get()))
        node = aiTransform.Get();
    OnBodyEnter(node);
}

void StopSituation::OnTriggerExit(engine::Collider* other) {
    if (!other)
        return;
    Transform* node = other->transform();
    if (auto* b = bus.Get(); b && IsBody(other, b->GetTransform()))
        node = b->GetTransform();
    OnBodyExit(node);
}

void StopSituation::OnBodyEnter(Transform* body) {
    if (engine::Time::frameCount() - startFrameCount < kStartupGuardFrames)
        return;
    if (IsNode(body, aiTransform))
        onAICarTouch.Raise(this);
    if (!on)
        return;
    if (!bus)
        bus = Bus::GetInstance();
    Bus* b = bus.Get();
    if (!b || b->GetTransform() != body)
        return;
    RemoveTouched(this);
    currentlyTouchedSituations.emplace_back(this);
    if (state != State::Waiting)
        return;
    state = State::Entered;
    onBusTouch.Raise(this);
    onBusTouchAny.Raise(this);
    SubscribeLever();
    if (dontWaitForStop)
        DriveInBus();
}

void StopSituation::OnBodyExit(Transform* body) {
    Bus* b = bus.Get();
    if (!b || !body || b->GetTransform() != body)
        return;
    RemoveTouched(this);
    if (state != State::Entered)
        return;
    state = State::Left;
    onBusLeave.Raise(this);
    onBusLeaveAny.Raise(this);
    UnsubscribeLever();
}

void StopSituation::FixedUpdate() {
    // A bus that another, overlapping situation is pulling in stops here instead once it
    // is slow enough (the bus auto-drives only during a pull-in).
    if (!on || state != State::Entered)
        return;
    if (std::find(currentlyTouchedSituations.begin(), currentlyTouchedSituations.end(),
                  engine::Ref<StopSituation>(this)) == currentlyTouchedSituations.end())
        return;
    Bus* b = bus.Get();
    if (!b || !b->IsAutoDriving())
        return;
    if (std::fabs(b->GetSpeed()) < speedPercToStop * b->GetMaxSpeed())
        DriveInBus();
}

void StopSituation::onThrottleChange(bool leverOn) {
    if (!leverOn)
        DriveInBus();
}

void StopSituation::SubscribeLever() {
    if (!throttleButton)
        throttleButton = NewGearShifter::GetInstance();
    NewGearShifter* lever = throttleButton.Get();
    if (!lever || subscribedLever_ == lever)
        return;  // subscribed once: a second entry must not pull the bus in twice
    UnsubscribeLever();
    lever->onThrottleButtonToggle.Add(this, &StopSituation::onThrottleChange);
    subscribedLever_ = lever;
}

void StopSituation::UnsubscribeLever() {
    if (NewGearShifter* lever = subscribedLever_.Get())
        lever->onThrottleButtonToggle.Remove(this, &StopSituation::onThrottleChange);
    subscribedLever_ = nullptr;
}

void StopSituation::DriveInBus() {
    onBusDrivingIn.Raise(this);
    onBusDrivingInAny.Raise(this);
    UnsubscribeLever();
    on = false;

    bus = Bus::GetInstance();
    Bus* b = bus.Get();
    if (!b) {
        Debug::LogError("StopSituation.DriveInBus: no bus in " + gameObject()->ToString());
        return;
    }
    b->TogglePlayerControl(false);

    stopCamera = GetRandomCamera();
    if (BusStopCamera* cam = stopCamera.Get())
        cam->Toggle(true);

    Transform* busT = b->GetTransform();
    const Vector3 busPos = busT ? busT->position() : Vector3(0);
    if (!stopPoint || !driveInPoint)
        Debug::LogError("StopSituation.DriveInBus: " + gameObject()->ToString() +
                        " lacks its stop or drive-in point; the bus stops where it is");
    const Vector3 s = stopPoint ? stopPoint->position() : busPos;
    Vector3 d = driveInPoint ? driveInPoint->position() : busPos;
    // A bus coming from the far side would be turned round onto the drive-in line:
    // mirror the drive-in point along the road (the stop point's heading) instead, so
    // that it pulls into the bay from its own side.
    const Vector3 axis = RoadAxis();
    if (busT && glm::dot(busT->forward(), s - d) < 0.0f && glm::length(axis) > 0.5f)
        d -= 2.0f * glm::dot(d - s, axis) * axis;
    const float length = glm::length(s - d);
    // Coinciding points give no direction: the bus keeps its own.
    const Vector3 forward = length > 1e-5f ? (s - d) / length : (busT ? busT->forward() : Vector3(0, 0, 1));

    Vector3 target = s;
    if (useExactPoints) {
        b->SetPosition(d, forward);
    } else {
        b->SetPosition(busPos, forward);
        // D in the turned bus's frame without its sideways part: the point on the bus's
        // new centre line level with the drive-in point.
        const engine::Quaternion rotation = engine::Quat::LookRotation(forward, engine::Vec3::up);
        Vector3 local = glm::inverse(rotation) * (d - busPos);
        local.x = 0;
        // A bus already past the drive-in point is not pulled back to it (it would jump
        // backwards); it drives the rest of the way from where it is, or stops at once
        // when it is past the stop point too.
        const float behind = std::min(local.z, 0.0f);
        local.z = std::max(local.z, 0.0f);
        const Vector3 p = busPos + rotation * local;
        b->SetPosition(p, forward);
        target = p + forward * std::max(length + behind, 0.0f);
    }
    b->onAutoDriveComplete.Remove(this, &StopSituation::OnAutoDriveComplete);
    b->AutoDriveTo(target);
    b->onAutoDriveComplete.Add(this, &StopSituation::OnAutoDriveComplete);
    autoDriveBus_ = b;
    holdingBus_ = true;

    BusInsideCamera* inside = b->insideCamera ? b->insideCamera.Get() : BusInsideCamera::GetInstance();
    BusRearCamera* rear = b->rearCamera ? b->rearCamera.Get() : BusRearCamera::GetInstance();
    insideCameraWasActive = inside && inside->IsOn();
    if (inside)
        inside->Toggle(false);
    if (rear)
        rear->Toggle(false);

    cameraButton = CameraSwitchButton::GetInstance();
    throttleButton = NewGearShifter::GetInstance();
    if (auto* button = cameraButton.Get())
        button->Toggle(false);
    // After the inside camera: switching it off shows the lever.
    if (auto* lever = throttleButton.Get())
        lever->ToggleVisible(false);
}

void StopSituation::OnAutoDriveComplete() {
    if (Bus* b = autoDriveBus_.Get())
        b->onAutoDriveComplete.Remove(this, &StopSituation::OnAutoDriveComplete);
    autoDriveBus_ = nullptr;
    Invoke("EndStoppingSequence", delayAfterStop);
}

void StopSituation::EndStoppingSequence() {
    if (!keepCameraOn)
        if (BusStopCamera* cam = stopCamera.Get())
            cam->Toggle(false);
    onBusStopped.Raise(this);
    onBusStoppedAny.Raise(this);
}

void StopSituation::Release() {
    Debug::Log(std::string("StopSituation.Release() ") + Debug::Bool(insideCameraWasActive));
    if (!holdingBus_) {
        // Nothing was taken from the player, so there is nothing to give back.
        Debug::LogWarning("StopSituation.Release() without a pull-in of " + gameObject()->ToString() +
                          ": ignored");
        return;
    }
    holdingBus_ = false;

    if (BusStopCamera* cam = stopCamera.Get())
        cam->Toggle(false);
    if (auto* button = cameraButton.Get())
        button->Toggle(true);
    if (auto* lever = throttleButton.Get())
        lever->ToggleVisible(true);
    Bus* b = bus.Get();
    if (b)
        if (auto* seating = b->seatingCamera.Get())
            seating->Toggle(false);

    bool chooseInside = false;
    if (!anyWasReleasedBefore)
        anyWasReleasedBefore = true;
    else
        chooseInside = insideCameraWasActive != switchDrivingCameraOnRelease;
    BusInsideCamera* inside = b && b->insideCamera ? b->insideCamera.Get() : BusInsideCamera::GetInstance();
    BusRearCamera* rear = b && b->rearCamera ? b->rearCamera.Get() : BusRearCamera::GetInstance();
    if (chooseInside) {
        if (inside)
            inside->Toggle(true);
    } else if (rear) {
        rear->Toggle(true);
    }

    if (b) {
        // Back on the road's heading, whichever way the bus drove into the bay.
        const Vector3 axis = RoadAxis();
        if (Transform* busT = b->GetTransform(); busT && glm::length(axis) > 0.5f)
            b->SetPosition(busT->position(), glm::dot(busT->forward(), axis) >= 0.0f ? axis : -axis);
        b->ToggleRoof(true);
        b->TogglePlayerControl(true);
    }
    onBusRelease.Raise();
    onBusReleaseAny.Raise(this);
}

engine::Vector3 StopSituation::RoadAxis() const {
    if (!stopPoint)
        return Vector3(0);
    Vector3 f = stopPoint->forward();
    f.y = 0.0f;
    const float len = glm::length(f);
    return len > 1e-5f ? f / len : Vector3(0);
}

engine::Vector3 StopSituation::GetStopPosition() const {
    return stopPoint ? stopPoint->position() : Vector3(0);
}

engine::Vector3 StopSituation::GetDriveInPosition() const {
    return driveInPoint ? driveInPoint->position() : Vector3(0);
}

BusStopCamera* StopSituation::GetRandomCamera() const {
    std::vector<BusStopCamera*> live;
    for (const auto& c : cameras)
        if (c)
            live.push_back(c.Get());
    if (live.empty())
        return nullptr;
    return live[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(live.size())))];
}

bool StopSituation::BusIsInsideAny() {
    return std::any_of(currentlyTouchedSituations.begin(), currentlyTouchedSituations.end(),
                       [](const engine::Ref<StopSituation>& s) { return static_cast<bool>(s); });
}

StopSituation* StopSituation::GetWhereBusIs() {
    for (const auto& s : currentlyTouchedSituations)
        if (s)
            return s.Get();
    return nullptr;
}

void StopSituation::RemoveTouched(StopSituation* situation) {
    std::erase_if(currentlyTouchedSituations,
                  [situation](const engine::Ref<StopSituation>& s) { return !s || s.Get() == situation; });
}

void StopSituation::OnDestroy() {
    // The scene is ending: no subscriber of it may be called in the next one.
    onBusTouchAny.Clear();
    onBusStoppedAny.Clear();
    onBusDrivingInAny.Clear();
    onBusReleaseAny.Clear();
    onBusLeaveAny.Clear();
    if (Patch* p = patch_.Get())
        p->onActiveChange.Remove(this, &StopSituation::OnPatchActiveChange);
    UnsubscribeLever();
    if (Bus* b = autoDriveBus_.Get())
        b->onAutoDriveComplete.Remove(this, &StopSituation::OnAutoDriveComplete);
    RemoveTouched(this);
}

void StopSituation::describe(engine::ClassBuilder<StopSituation>& b) {
    b.Handler("EndStoppingSequence", &StopSituation::EndStoppingSequence);
    b.Handler("OnAutoDriveComplete", &StopSituation::OnAutoDriveComplete);
}

void StopSituation::ResetClassState() {
    onBusStoppedAny.Clear();
    onBusTouchAny.Clear();
    onBusDrivingInAny.Clear();
    onBusReleaseAny.Clear();
    onBusLeaveAny.Clear();
    currentlyTouchedSituations.clear();
    switchDrivingCameraOnRelease = true;
    anyWasReleasedBefore = false;
}
