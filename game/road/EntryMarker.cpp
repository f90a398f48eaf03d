/*
 * Turns the bus's contact with a trigger volume into one enter or exit event, chosen by the angle
 * between the two forwards. Start notes the bus transform and the frame count against which
 * OnTriggerEnter checks a contact. A report sets dispatchedEvent, which blocks further ones until
 * Reset clears it.
 */
#include "game/road/EntryMarker.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/road/SpeedBump.h"
#include "game/vehicles/Bus.h"

using engine::Debug;

EntryMarker::OnBusEnter EntryMarker::onBusEnterAny;
EntryMarker::OnBusExit EntryMarker::onBusExitAny;
int32_t EntryMarker::exitCount = 0;

void EntryMarker::ResetClassState() {
    // exitCount counts for the whole process.
    onBusEnterAny.Clear();
    onBusExitAny.Clear();
}

void EntryMarker::Start() {
    ++exitCount;
    gameObject()->SetName("EntryMarker " + std::to_string(exitCount));
    ownTransform = transform();
    if (Bus* bus = Bus::GetInstance())
        busTransform = bus->GetTransform();
    if (auto* renderer = GetComponentInChildren<engine::Renderer>(true))
        renderer->SetEnabled(false);
    startFrameCount = engine::Time::frameCount();
}

void EntryMarker::OnDestroy() {
    // These events are static, so the end of a single marker drops the handlers registered for the
    // whole class.
    onBusEnterAny.Clear();
    onBusExitAny.Clear();
}

void EntryMarker::Reset() {
    if (engine::Application::isDebugBuild())
        Debug::Log("RESET " + name());
    dispatchedEvent = false;
    // Off and on again: a bus already inside the volume is reported as entering afresh.
    if (auto* volume = GetComponent<engine::Collider>()) {
        volume->SetEnabled(false);
        volume->SetEnabled(true);
    }
}

void EntryMarker::ToggleSpeedBump(bool on) {
    if (SpeedBump* bump = speedBump.Get())
        bump->Toggle(on);
}

engine::Transform* EntryMarker::GetTransform() const {
    return transform();
}

bool EntryMarker::CountsAsEnter(const engine::Vector3& markerForward, const engine::Vector3& busForward) {
    return engine::Vec3::Angle(markerForward, busForward) > 90.0f;  // exactly 90 is an exit
}

void EntryMarker::OnTriggerEnter(engine::Collider* other) {
    if (dispatchedEvent)
        return;
    // After a start at frame 100, a contact at frame 104 is ignored (4 < 5) and one at frame 105
    // counts.
    if (engine::Time::frameCount() - startFrameCount < kStartGuardFrames)
        return;
    engine::Transform* bus = busTransform.Get();
    if (!bus || !other || other->transform() != bus)
        return;
    if (CountsAsEnter(transform()->forward(), bus->forward())) {
        enterTime = engine::Time::time();
        onBusEnter.Raise(this);
        onBusEnterAny.Raise(this);
    } else {
        // enterTime starts at minus infinity, so an exit with no enter before it gives an infinite
        // gap and logs nothing.
        if (engine::Time::time() - enterTime <= 3.0f)
            Debug::LogError("Quick enter exit?");
        onBusExit.Raise(this);
        onBusExitAny.Raise(this);
    }
    // Set after the handlers have run, so the marker ends up spent even if one of them called
    // Reset on it.
    dispatchedEvent = true;
}
