/*
 * Drives one car through a small state machine: event handlers and the placing calls set the
 * state, Update runs the matching step, and the Car asks ThrottleFunction, which turns the state
 * into forward or brake. On a new patch the car is placed and waits until the bus comes near; the
 * crossing path goes from WaitForCrossing through StartCrossing to contact with the target. Both
 * paths lead to Normal, and Hide returns to None. The listener on the target situation is dropped
 * when the car arrives, is placed anew, is hidden or is destroyed.
 */
#include "game/vehicles/AIVehicle.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "game/road/EntryMarker.h"
#include "game/road/Patch.h"
#include "game/situations/StopSituation.h"
#include "game/vehicles/Bus.h"
#include "game/vehicles/BusNitro.h"
#include "game/vehicles/CarWhiskers.h"
#include "toolkit/Mathf2.h"

using engine::Debug;
using engine::Transform;
using engine::Vector3;

void AIVehicle::Awake() {
    instance = this;
    ownTransform = transform();
    Patch::onBusEnterAny.Add(this, &AIVehicle::OnBusEnterAnyPatch);
    subscribedPatches_ = true;
    // The nitro swipe measures the bus's distance to this car.
    BusNitro::aiCarTransform = transform();
}

void AIVehicle::Start() {
    whiskers = GetComponent<CarWhiskers>();
    car = GetComponent<Car>();
    if (Car* c = car.Get()) {
        c->throttleFunction = [this] { return ThrottleFunction(); };
        c->locked = true;
    } else {
        Debug::LogError("AIVehicle " + name() + ": no Car on the object, the AI car cannot drive");
    }
    if (Bus* b = Bus::GetInstance())
        busTransform = b->GetTransform();
    ResetOffroadTimer();
    // Brings the car into the condition Hide leaves behind: raised, locked, State::None. Hide
    // itself would return early, since the state starts as None.
    transform()->SetPosition(transform()->position() + Vector3(0, kHideHeight, 0));
    if (!sound)
        sound = GetComponentInChildren<engine::AudioSource>();
    StopSituation::onBusDrivingInAny.Add(this, &AIVehicle::OnBusDrivingIntoSituation);
    subscribedSituations_ = true;
    state = State::None;
}

void AIVehicle::OnDestroy() {
    if (subscribedPatches_)
        Patch::onBusEnterAny.Remove(this, &AIVehicle::OnBusEnterAnyPatch);
    subscribedPatches_ = false;
    if (subscribedSituations_)
        StopSituation::onBusDrivingInAny.Remove(this, &AIVehicle::OnBusDrivingIntoSituation);
    subscribedSituations_ = false;
    DropTargetSubscription();
    // Cleared just when it still points here, so a car that has since taken over keeps its place.
    if (instance.Get() == this)
        instance = nullptr;
    if (BusNitro::aiCarTransform.Get() == transform())
        BusNitro::aiCarTransform = nullptr;
}

// The placing calls unlock the car, so while it waits it is this Brake answer that holds it.
Car::ThrottleInput AIVehicle::ThrottleFunction() const {
    return state == State::Normal || state == State::Crossing ? Car::ThrottleInput::Forward
                                                              : Car::ThrottleInput::Brake;
}

void AIVehicle::Update() {
    switch (state) {
        case State::WaitingAtCrossing: WaitingUpdate(); break;
        case State::WaitingForBus: WaitingForBusUpdate(); break;
        case State::Crossing: CrossingDriveUpdate(); break;
        case State::Normal: NormalDriveUpdate(); break;
        case State::None: break;
    }
}

void AIVehicle::OnBusEnterAnyPatch(Patch* patch, EntryMarker* marker) {
    // A car that is driving or busy at a crossing is left where it is; one still waiting may be
    // moved to the newer patch.
    if (state != State::None && state != State::WaitingForBus)
        return;
    if (!patch)
        return;
    std::vector<EntryMarker*> entries = patch->GetAllEntries();
    // Takes out the entry the bus came in by, so the car is not placed on it. Of three entries two
    // stay, and the draw gets the bounds 0 and 1.
    entries.erase(std::remove(entries.begin(), entries.end(), marker), entries.end());
    // A dead end leaves nothing to draw from; the road must stream on all the same.
    if (entries.empty()) {
        Debug::Log("AIVehicle: patch " + patch->name() + " has no other entry, not placed");
        return;
    }
    EntryMarker* e = entries[Mathf2::BetterRandomInt(0, static_cast<int>(entries.size()) - 1)];
    Transform* t = e ? e->GetTransform() : nullptr;
    if (!t)
        return;
    WaitForBus(t->position(), t->forward());
}

void AIVehicle::Place(const Vector3& position, const Vector3& forward) {
    Transform* t = transform();
    t->SetPosition(position);
    // Flattens the heading so the car stands upright. A forward pointing straight up or down
    // leaves zero, and the old rotation stays.
    const Vector3 f = engine::Vec3::Normalized(Vector3(forward.x, 0, forward.z));
    if (f != engine::Vec3::zero)
        t->SetRotation(engine::Quat::LookRotation(f, engine::Vec3::up));
    // The proxy moves in the same step, or it would stay behind at the old place.
    if (Car* c = car.Get())
        if (Transform* p = c->proxyTransform.Get())
            p->SetPositionAndRotation(t->position(), t->rotation());
}

void AIVehicle::WaitForBus(const Vector3& position, const Vector3& forward) {
    DropTargetSubscription();
    state = State::WaitingForBus;
    // A standing car must not turn on the spot away from what its whiskers see.
    if (CarWhiskers* w = whiskers.Get())
        w->on = false;
    if (Car* c = car.Get()) {
        c->ImmediateSetSpeed(0);
        c->locked = false;
    }
    Place(position, forward);
    SetRandomGraphic();
}

void AIVehicle::WaitForCrossing(const Vector3& position, const Vector3& forward, StopSituation* situation) {
    // Unsubscribes first, so placing the car twice leaves no listener on the earlier situation.
    DropTargetSubscription();
    state = State::WaitingAtCrossing;
    if (CarWhiskers* w = whiskers.Get())
        w->on = false;
    if (Car* c = car.Get()) {
        c->ImmediateSetSpeed(0);
        c->locked = false;
    }
    Place(position, forward);
    Debug::Log("AIVehicle: waiting at the crossing, bound for " + (situation ? situation->name() : std::string("?")));
    targetSitation = situation;
    if (situation) {
        situation->onAICarTouch.Add(this, &AIVehicle::OnEnterStopSituation);
        // Kept apart from targetSitation, which stays set after the listener is dropped.
        subscribedTarget_ = situation;
    }
    SetRandomGraphic();
}

void AIVehicle::DropTargetSubscription() {
    if (StopSituation* s = subscribedTarget_.Get())
        s->onAICarTouch.Remove(this, &AIVehicle::OnEnterStopSituation);
    subscribedTarget_ = nullptr;
}

void AIVehicle::SetRandomGraphic() {
    // Alternates instead of drawing: from the initial false, the first call shows index 1 and the
    // next index 0. Entries from index 2 on are disabled.
    chooseJeep = !chooseJeep;
    const size_t shown = chooseJeep ? 1 : 0;
    for (size_t i = 0; i < graphics.size(); ++i)
        if (engine::Renderer* r = graphics[i].Get())
            r->SetEnabled(i == shown);
}

void AIVehicle::WaitingUpdate() {
    if (Car* c = car.Get())
        c->steerInput = 0.0f;
}

void AIVehicle::WaitingForBusUpdate() {
    if (Car* c = car.Get())
        c->steerInput = 0.0f;
    Transform* bus = busTransform.Get();
    if (!bus) {
        // The bus may not have been there at Start, so it is looked up again until found.
        if (Bus* b = Bus::GetInstance())
            busTransform = bus = b->GetTransform();
        if (!bus)
            return;
    }
    if (engine::Vec3::Distance(bus->position(), transform()->position()) <= busDistanceBeforeStartAccel) {
        // aboveRoad may still be false from an earlier drive; without the reset an old timer
        // reading could hide the car at once.
        ResetOffroadTimer();
        if (CarWhiskers* w = whiskers.Get())
            w->on = true;
        state = State::Normal;
    }
}

// A linear ramp held level at both ends. With the defaults, 30 units or less gives 4, 40 gives 4 +
// 10 / 20 * 8 = 8, and 50 or more gives 12.
float AIVehicle::TargetSpeed(float d) const {
    const float span = busDistanceBeforeFullAccel - busDistanceBeforeStartAccel;
    // Equal (or swapped) distances leave no ramp: full speed from the start distance on.
    if (!(span > 0.0f))
        return d >= busDistanceBeforeStartAccel ? maxSpeed : minSpeed;
    const float clamped = std::clamp(d, busDistanceBeforeStartAccel, busDistanceBeforeFullAccel);
    return minSpeed + (clamped - busDistanceBeforeStartAccel) / span * (maxSpeed - minSpeed);
}

void AIVehicle::NormalDriveUpdate() {
    Car* c = car.Get();
    Transform* bus = busTransform.Get();
    if (!c || !bus)
        return;
    const float d = engine::Vec3::Distance(bus->position(), transform()->position());
    const float s = TargetSpeed(d);
    if (s > c->maxSpeed)
        c->maxSpeed = s;

    // The frame on which the road contact changes just records it, and leaving the road starts the
    // timer. Off the road at time 10 with the default 2 seconds, the car hides at the first check
    // from time 12 on, unless it gets back before.
    if (aboveRoad != c->isAboveRoad) {
        aboveRoad = c->isAboveRoad;
        if (!aboveRoad)
            ResetOffroadTimer();
        return;
    }
    if (d > removeDistance) {
        Hide();
        return;
    }
    // Off the road: hide once it has stayed off long enough.
    if (!aboveRoad && OffroadSeconds() >= offRoadTimeBeforeHide)
        Hide();
}

void AIVehicle::CrossingDriveUpdate() {
    Car* c = car.Get();
    StopSituation* target = targetSitation.Get();
    if (!c || !target)
        return;
    Vector3 v = target->GetStopPosition() - transform()->position();
    v.y = 0;
    const Vector3 f = transform()->forward();
    // The sign tells the side: with forward (0, 0, 1) and the target towards (1, 0, 0) the y of
    // the cross product is -1, which makes the input +1.
    const float side = engine::Vec3::Cross(v, f).y;
    float input = side > 0.0f ? -1.0f : 1.0f;
    const float rate = c->steerDegreeSecond;
    const float angle = engine::Vec3::Angle(f, v);
    // Softens the steering as the car lines up: 45 degrees off at a rate of 90 gives 0.5, and dead
    // ahead gives 0. Angles above the rate are clamped to full lock, and a rate of zero leaves
    // full lock to one side.
    input = rate > 0.0f ? input * angle / rate : input;
    c->steerInput = std::clamp(input, -1.0f, 1.0f);
}

void AIVehicle::StartCrossing() {
    Debug::Log("StartCrossing");
    if (state != State::WaitingAtCrossing) {
        Debug::LogError("Need to placed using WaitForCrossing() first");
        return;
    }
    if (CarWhiskers* w = whiskers.Get())
        w->on = false;
    // The new state is what sets the car moving, as ThrottleFunction now answers Forward.
    state = State::Crossing;
    if (engine::AudioSource* s = sound.Get())
        s->Play();
}

void AIVehicle::OnEnterStopSituation(StopSituation* situation) {
    if (state != State::Crossing && state != State::WaitingAtCrossing)
        return;
    // Only the target arm ends the crossing (the car passes its own arm's volume first).
    if (situation != targetSitation.Get() || state != State::Crossing)
        return;
    DropTargetSubscription();
    if (Car* c = car.Get()) {
        c->normalEvadeDirectionOverride = Car::SteerDirection::None;
        c->steerInput = 0.0f;
    }
    if (CarWhiskers* w = whiskers.Get())
        w->on = true;
    ResetOffroadTimer();
    state = State::Normal;
    // Raised last, so listeners find the car already in Normal and can place or hide it from
    // there.
    onAIVehicleCrossed.Raise(this);
}

// Skips the wait and goes straight to Normal. Unlike the waiting calls it neither zeroes the speed
// nor swaps the graphic.
void AIVehicle::StartDrivingAt(const Vector3& position, const Vector3& forward) {
    DropTargetSubscription();
    if (Car* c = car.Get()) {
        c->normalEvadeDirectionOverride = Car::SteerDirection::None;
        c->locked = false;
    }
    Place(position, forward);
    if (CarWhiskers* w = whiskers.Get())
        w->on = true;
    ResetOffroadTimer();
    state = State::Normal;
}

void AIVehicle::OnBusDrivingIntoSituation(StopSituation* situation) {
    // At a car crossing the car itself takes part, so it stays; other situations, and a null one,
    // hide it.
    if (situation && situation->GetSituationType() == StopSituation::SituationType::CarCrossing)
        return;
    Hide();
}

void AIVehicle::Hide() {
    // Without this check a second call would lift the car another 5000 units.
    if (state == State::None)
        return;
    DropTargetSubscription();
    transform()->SetPosition(transform()->position() + Vector3(0, kHideHeight, 0));
    if (Car* c = car.Get()) {
        c->locked = true;
        c->ImmediateSetSpeed(0);
        if (Transform* p = c->proxyTransform.Get())
            p->SetPositionAndRotation(transform()->position(), transform()->rotation());
    }
    state = State::None;
}

void AIVehicle::ResetOffroadTimer() { offroadTimer = engine::Time::time(); }

float AIVehicle::OffroadSeconds() const { return engine::Time::time() - offroadTimer; }
