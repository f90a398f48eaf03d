/*
 * Turns a finger's direction around the stick's pivot into a throttle percentage and passes it to
 * the bus. OnTouch claims one finger and works out an offset, DoUpdate reads that finger each
 * frame, and the release handler frees it, leaving the lever where it was. lastPercentage is the
 * value in force; actualPercentage only trails it for the drawn stick. A separate chain of delayed
 * calls, Blink and ContinueBlinking, flashes the lever until it is touched and starts again when a
 * stop situation releases the bus.
 */
#include "game/controls/NewGearShifter.h"

#include <algorithm>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "game/controls/GUICamera.h"
#include "game/situations/StopSituation.h"
#include "game/vehicles/Bus.h"
#include "toolkit/input/InputDetectorTouch.h"

using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float kHiddenHeight = 10000.0f;
constexpr int kFlipsPerBurst = 8;
constexpr float kBurstPause = 3.0f;
}  // namespace

void NewGearShifter::Awake() {
    instance = this;
    // Taken here as well as at Start: others may show the lever before it starts, and
    // that must not move it to height 0.
    visiblePosition = transform()->position();
}

void NewGearShifter::Start() {
    bus = Bus::GetInstance();
    // A lever already hidden stands at kHiddenHeight, which must not be stored as its visible
    // place; the position from Awake is kept then.
    if (on)
        visiblePosition = transform()->position();
    if (GUICamera* gui = GUICamera::GetInstance())
        guiCamera = gui->GetCamera();
    // The normal lies along z, so hiding the lever, which changes only y, leaves this plane valid.
    ownPlane = engine::Plane(Vector3(0, 0, -1), transform()->position());
    DoUpdate();
    Invoke("ContinueBlinking", kBurstPause);
    StopSituation::onBusDrivingInAny.Add(this, &NewGearShifter::OnBusDrivingInAny);
    StopSituation::onBusReleaseAny.Add(this, &NewGearShifter::OnBusReleaseAny);
}

void NewGearShifter::Update() {
    DoUpdate();
}

void NewGearShifter::ToggleVisible(bool _on) {
    on = _on;
    Vector3 p = transform()->position();
    p.y = _on ? visiblePosition.y : kHiddenHeight;
    transform()->SetPosition(p);
}

// Applies the value in the same call, so the bus gets it without waiting for Update. With no
// finger on the lever, onThrottleButtonToggle is not raised.
void NewGearShifter::SetPercentage(float percentage) {
    angleOffset = 0.0f;
    lastPercentage = percentage;
    DoUpdate();
}

bool NewGearShifter::FingerScreenPosition(Vector2& position) const {
    if (engine::Application::isEditor()) {
        Vector3 m = engine::Input::mousePosition();
        position = Vector2(m.x, m.y);
        return true;
    }
    for (const engine::Touch& t : engine::Input::touches()) {
        if (t.fingerId == fingerId) {
            position = t.position;
            return true;
        }
    }
    // On a desktop the touch detector reports the mouse as finger 0.
    if (!engine::Application::isMobilePlatform() && fingerId == 0) {
        Vector3 m = engine::Input::mousePosition();
        position = Vector2(m.x, m.y);
        return true;
    }
    return false;
}

bool NewGearShifter::FingerPoint(Vector3& point) const {
    Vector2 screen;
    if (!FingerScreenPosition(screen))
        return false;
    return PointOnPlane(screen, point);
}

bool NewGearShifter::PointOnPlane(const Vector2& screen, Vector3& point) const {
    engine::Camera* cam = guiCamera.Get();
    engine::Transform* stick = stickTransform.Get();
    if (!cam || !stick)
        return false;
    engine::Ray ray = cam->ScreenPointToRay(Vector3(screen.x, screen.y, 0));
    float enter = 0.0f;
    if (!ownPlane.Raycast(ray, enter) && enter == 0.0f)
        return false;  // parallel to the plane
    point = ray.GetPoint(enter);
    // With the pivot's z, the direction between the two lies flat, and its angle depends on x and
    // y only.
    point.z = stick->position().z;
    return true;
}

void NewGearShifter::DoUpdate() {
    float target = lastPercentage;
    Vector3 finger;
    // FingerPoint succeeds only when stickTransform is set, which is why it is used unchecked
    // below.
    if (fingerId != -1 && FingerPoint(finger)) {
        const Vector3 d = finger - stickTransform->position();
        // Angle is unsigned, so the cross product supplies the sign: a finger straight left of the
        // pivot gives 0, one straight above -90, one straight below 90.
        float a = engine::Vec3::Angle(d, engine::Vec3::left);
        if (engine::Vec3::Cross(d, engine::Vec3::left).z > 0)
            a = -a;
        const float raw = a + angleOffset;
        // The limits are put in order because minAngle may be the larger. With minAngle 40 and
        // maxAngle -40, a raw -60 is clamped to -40 and gives (-40 - 40) / (-40 - 40) = 1.
        const float clamped = engine::Mathf::Clamp(raw, std::min(minAngle, maxAngle), std::max(minAngle, maxAngle));
        // Equal angles would divide by zero: such a lever stays at 0.
        target = maxAngle != minAngle ? (clamped - minAngle) / (maxAngle - minAngle) : 0.0f;

        // The threshold itself counts as below: with 0.1, going from 0.3 to 0.1 raises false, and
        // from 0.1 to 0.2 raises true. lastPercentage changes only after the event, so a handler
        // calling GetPercentage still gets the previous value.
        const float t = percBeforeStopTrigger;
        if (target <= t && t < lastPercentage)
            onThrottleButtonToggle.Raise(false);
        else if (lastPercentage <= t && t < target)
            onThrottleButtonToggle.Raise(true);
        lastPercentage = target;
    }

    // The step is a share of the travel, not an angle: 45 * Deg2Rad is about 0.785 per second, so
    // a full swing takes about 1.3 s whatever the two angles are.
    actualPercentage = engine::Mathf::MoveTowards(actualPercentage, target,
                                                  maxAngleSecond * engine::Time::deltaTime() * engine::Mathf::Deg2Rad);
    if (engine::Transform* stick = stickTransform.Get()) {
        const Vector3 e = stick->eulerAngles();
        stick->SetRotation(engine::Quat::Euler(minAngle + actualPercentage * (maxAngle - minAngle), e.y, e.z));
    }
    if (Bus* b = bus.Get())
        b->Throttle(lastPercentage);
}

void NewGearShifter::OnTouch(const engine::Value& value) {
    auto touch = value.AsRecord<InputDetectorTouch>();
    if (!touch)
        return;
    engine::Debug::Log("newGearShifter received touch " + std::to_string(touch->fingerId));
    if (fingerId >= 0)
        return;
    fingerId = touch->fingerId;

    bool hit = false;
    engine::Collider* knob = knobCollider.Get();
    engine::Camera* cam = guiCamera.Get();
    if (knob && cam) {
        // The knob's collider is enabled for this one ray only.
        knob->SetEnabled(true);
        engine::RaycastHit rh;
        hit = knob->Raycast(cam->ScreenPointToRay(Vector3(touch->position.x, touch->position.y, 0)), rh,
                            engine::kInfiniteRayLength);
        knob->SetEnabled(false);
    }
    Vector3 finger;
    if (hit && PointOnPlane(touch->position, finger)) {
        // Grabbing the knob off its axis must not make the stick jump.
        const Vector3 d = finger - stickTransform->position();
        // The sign is opposite to the one in DoUpdate, so the finger's direction cancels out: a
        // finger at 25 with the stick at 10 gives an offset of -15, and 25 - 15 = 10.
        const Vector3 forward = stickTransform->forward();
        angleOffset = engine::Vec3::Angle(d, forward);
        if (engine::Vec3::Cross(d, forward).z < 0)
            angleOffset = -angleOffset;
    } else {
        // A touch beside the knob still takes the lever, and the stick then heads for the finger's
        // own direction.
        angleOffset = 0.0f;
    }
    ToggleBlinking(false);
}

void NewGearShifter::OnTouchReleaseAnywhere(const engine::Value& value) {
    auto touch = value.AsRecord<InputDetectorTouch>();
    if (touch && touch->fingerId == fingerId)
        fingerId = -1;
}

void NewGearShifter::OnBusDrivingInAny(StopSituation*) {
    // Freed before the step, so the reset never raises the event.
    fingerId = -1;
    angleOffset = 0.0f;
    lastPercentage = 0.0f;
    DoUpdate();
}

void NewGearShifter::OnBusReleaseAny(StopSituation*) {
    ToggleBlinking(true);
}

void NewGearShifter::ToggleBlinking(bool blinkOn) {
    // Both pending calls are dropped first, otherwise a restart would leave two blink chains
    // running.
    CancelInvoke("Blink");
    CancelInvoke("ContinueBlinking");
    if (blinkOn) {
        blinkCount = 0;
        Blink();
    } else {
        ToggleHighLight(false);
    }
}

void NewGearShifter::Blink() {
    // Scheduled before the count is checked, hence the cancel on the last flip. At 0.3 s the 8
    // flips span 2.1 s, and the next burst starts 3 s after the last flip.
    Invoke("Blink", blinkInterval);
    ToggleHighLight(!highLighted);
    blinkCount++;
    if (blinkCount >= kFlipsPerBurst) {
        CancelInvoke("Blink");
        ToggleHighLight(false);
        Invoke("ContinueBlinking", kBurstPause);
    }
}

void NewGearShifter::ContinueBlinking() {
    blinkCount = 0;
    Blink();
}

void NewGearShifter::ToggleHighLight(bool highLightOn) {
    highLighted = highLightOn;
    if (material)
        material->SetColor("_Color", highLightOn ? blinkColor : engine::Color::black());
}

void NewGearShifter::describe(engine::ClassBuilder<NewGearShifter>& b) {
    b.Handler("OnTouch", &NewGearShifter::OnTouch)
        .Handler("OnTouchReleaseAnywhere", &NewGearShifter::OnTouchReleaseAnywhere)
        .Handler("Blink", &NewGearShifter::Blink)
        .Handler("ContinueBlinking", &NewGearShifter::ContinueBlinking);
}
