/*
 * Moves the bus by itself from one road step to the next. Update counts down and, at zero, starts
 * the step that follows the one held in state. A step puts the bus at a start point and tweens it
 * to an end point as a kinematic body, and the tween's end calls OnIn or OnAutoDriveComplete by
 * name. The cycle goes on when countDownTime is set again: after both marker events of a switch,
 * after the bus's release from a stop, or when a step finds nothing to drive to.
 */
#include "game/road/PatchTester.h"

#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "game/controls/NewGearShifter.h"
#include "game/flow/MinigameType.h"
#include "game/flow/TovikBusLoader.h"
#include "game/road/EntryMarker.h"
#include "game/road/Patch.h"
#include "game/situations/BusStop.h"
#include "game/situations/StopSituation.h"
#include "game/vehicles/Bus.h"
#include "toolkit/Mathf2.h"
#include "toolkit/TweenParams.h"

using engine::Vector3;

namespace {

std::string Text(const Vector3& v) {
    std::ostringstream s;
    s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return s.str();
}

}  // namespace

void PatchTester::describe(engine::ClassBuilder<PatchTester>& b) {
    // Tween callbacks are given as text, so the strings passed to TweenBus must match these names
    // exactly.
    b.Handler("OnIn", &PatchTester::OnIn);
    b.Handler("OnAutoDriveComplete", &PatchTester::OnAutoDriveComplete);
    b.Handler("SituationDone", &PatchTester::SituationDone);
}

void PatchTester::Start() {
    if (!engine::Application::isEditor()) {
        // Cleared as well, so an Update that still came before the removal would start no step.
        execute = false;
        engine::Destroy(this);
    }
}

void PatchTester::OnDestroy() {
    // The marker events are static and can outlive this object, so its handlers must be taken off
    // here.
    StopWatchingMarkers();
    if (StopSituation* s = stop.Get())
        s->onBusRelease.RemoveAll(this);
}

void PatchTester::Update() {
    // A step starts on the exact pass through zero: the first on the 180th Update, later ones 40
    // Updates after the counter is set. Below zero it keeps falling and the tester idles until
    // something sets it again.
    --countDownTime;
    if (countDownTime != 0 || !execute)
        return;
    // The state names the step last started, not the next one, so the initial BusStop makes Switch
    // the first step.
    switch (state) {
    case State::BusStop:
        Switch();
        break;
    case State::Switch:
        Zebra();
        break;
    case State::Zebra:
        BusStop();
        break;
    }
}

void PatchTester::Switch() {
    // Set before the early returns below, so a switch that fails is followed by Zebra and not by
    // another Switch.
    state = State::Switch;
    if (NewGearShifter* lever = NewGearShifter::GetInstance()) {
        lever->angleOffset = 0;
        lever->lastPercentage = 1;
        lever->Update();
    }
    // Holding K leaves for a minigame; the counter is not set again, so the cycle ends here.
    if (engine::Input::GetKey(engine::KeyCode::K)) {
        TovikBusLoader::LoadMinigame(MinigameType::Gas5);
        return;
    }
    const std::vector<Patch*> waiting = Patch::GetWaitingPatches();
    if (waiting.empty()) {
        // Nothing to switch to: try again with the next step.
        countDownTime = 40;
        return;
    }
    // Both ends of the random range are included, hence the size minus one.
    Patch* next = waiting[static_cast<size_t>(Mathf2::BetterRandomInt(0, static_cast<int>(waiting.size()) - 1))];
    const int32_t entry = next->GetChosenEntry();
    // An index outside the list is treated like an empty reference, and both end in the error
    // below.
    EntryMarker* marker =
        entry >= 0 && entry < static_cast<int32_t>(next->entries.size()) ? next->entries[entry].Get() : nullptr;
    if (!marker) {
        engine::Debug::LogError("PatchTester: " + next->name() + " has no entry " + std::to_string(entry));
        countDownTime = 40;
        return;
    }
    engine::Transform* at = marker->GetTransform();
    // The ride starts 50 units out along the marker's forward and ends on the marker. With the
    // marker at (0, 0, 100) facing (0, 0, -1), the bus goes from (0, 0, 50) to (0, 0, 100) and
    // faces +Z.
    TweenBus(at->position() + at->forward() * 50.0f, at->position(), "OnAutoDriveComplete", true);
    // Cleared before listening starts, so events from an earlier switch do not count for this one.
    exited = false;
    entered = false;
    EntryMarker::onBusExitAny.Add(this, &PatchTester::OnBusExit);
    EntryMarker::onBusEnterAny.Add(this, &PatchTester::OnBusEnter);
    ++switchCount;
    engine::Debug::Log("switchCount " + std::to_string(switchCount));
}

// Enter and exit may come in either order; whichever handler runs second stops listening and sets
// the counter.
void PatchTester::OnBusEnter(EntryMarker*) {
    entered = true;
    if (exited) {
        StopWatchingMarkers();
        countDownTime = 40;
    }
}

void PatchTester::OnBusExit(EntryMarker*) {
    exited = true;
    if (entered) {
        StopWatchingMarkers();
        countDownTime = 40;
    }
}

void PatchTester::StopWatchingMarkers() {
    EntryMarker::onBusExitAny.RemoveAll(this);
    EntryMarker::onBusEnterAny.RemoveAll(this);
}

void PatchTester::Zebra() {
    state = State::Zebra;
    Patch* current = Patch::GetCurrentPatch();
    // The zebra crossing's own stop situation stands for the crossing.
    if (current) {
        for (StopSituation* s : current->gameObject()->GetComponentsInChildren<StopSituation>()) {
            if (s->GetSituationType() == StopSituation::SituationType::ZebraCrossing) {
                DriveIntoSituation(s->gameObject());
                return;
            }
        }
    }
    // With no current patch or no crossing on it the step counts as done, and the bus stop's turn
    // comes 40 Updates later.
    SituationDone();
}

void PatchTester::BusStop() {
    state = State::BusStop;
    Patch* current = Patch::GetCurrentPatch();
    // The leading colons are needed: inside this class the plain name means the method.
    if (::BusStop* busStop = current ? current->gameObject()->GetComponentInChildren<::BusStop>() : nullptr) {
        DriveIntoSituation(busStop->gameObject());
        return;
    }
    SituationDone();
}

void PatchTester::DriveIntoSituation(engine::GameObject* situation) {
    StopSituation* s = situation ? situation->GetComponentInChildren<StopSituation>() : nullptr;
    // Stored because OnIn and SituationDone take no argument and find the situation here.
    stop = s;
    if (!s || !s->driveInPoint || !s->stopPoint) {
        engine::Debug::LogError("PatchTester: no stop situation to drive into");
        SituationDone();
        return;
    }
    engine::Debug::LogWarning("DriveIntoSituation " + situation->ToString());
    // The false keeps the bus's present heading during the ride to the stop point.
    TweenBus(s->driveInPoint->position(), s->stopPoint->position(), "OnIn", false);
}

void PatchTester::SetBusKinematic(bool on) {
    if (Bus* bus = Bus::GetInstance())
        if (auto* body = bus->gameObject()->GetComponent<engine::Rigidbody>())
            body->SetIsKinematic(on);
}

void PatchTester::OnIn() {
    SetBusKinematic(false);
    if (StopSituation* s = stop.Get()) {
        // Listening starts before DriveInBus, so a release raised during that call is not missed.
        s->onBusRelease.Add(this, &PatchTester::SituationDone);
        s->DriveInBus();
    }
}

void PatchTester::OnAutoDriveComplete() { SetBusKinematic(false); }

void PatchTester::SituationDone() {
    if (StopSituation* s = stop.Get())
        s->onBusRelease.Remove(this, &PatchTester::SituationDone);
    countDownTime = 40;
}

void PatchTester::TweenBus(const Vector3& from, const Vector3& to, const std::string& callback, bool updateForward) {
    Bus* bus = Bus::GetInstance();
    if (!bus)
        return;
    engine::GameObject* busObject = bus->gameObject();
    // A tween still running would go on pulling the bus towards its old target.
    engine::Tween::Stop(busObject);
    const Vector3 direction = engine::Vec3::Normalized(to - from);
    // When both points are the same there is no direction to face, so the present heading is kept.
    const Vector3 forward = updateForward && engine::Vec3::Magnitude(to - from) > 0.0f
                                ? direction
                                : bus->GetTransform()->forward();
    bus->SetPosition(from, forward);
    // Kinematic keeps physics from working against the tween; the completion handlers switch it
    // back.
    SetBusKinematic(true);
    engine::Debug::LogWarning("TweenBus from " + Text(from));
    engine::Debug::LogWarning("TweenBus to " + Text(to));
    engine::Debug::LogWarning("TweenBus forward " + Text(bus->GetTransform()->forward()));
    TweenParams p;
    p.position = to;
    // The time is fixed whatever the distance, so the 50 units of a switch are covered at about 71
    // units per second.
    p.time = 0.7f;
    p.easeType = engine::EaseType::linear;
    p.onComplete = callback;
    // The handlers belong to the tester, so the callback goes to its object and not to the moving
    // bus.
    p.onCompleteTarget = gameObject();
    engine::Tween::MoveTo(busObject, p.ToHash());
}

void PropSettings::Awake() { engine::Destroy(this); }
