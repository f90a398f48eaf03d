/*
 * Drives the crossing as a chain of events from its stop situations and the AI car, spaced by
 * named Invoke timers. Arms and lights belong together by index in their two lists. OnBusDrivingIn
 * picks the car's route and leaves carPlaced_, carLight and currentSituation for the later steps.
 * Whether the car arrives, times out or was never placed, the chain ends in Release, which clears
 * currentSituation so that a second call does nothing.
 */
#include "game/situations/CarCrossing.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "game/road/Patch.h"
#include "game/situations/StopSituation.h"
#include "game/situations/TrafficLight.h"
#include "game/vehicles/AIVehicle.h"
#include "toolkit/Mathf2.h"

using LightColor = TrafficLight::LightColor;

void CarCrossing::Start() {
    aiVehicle = AIVehicle::GetInstance();
    if (Patch* p = patch.Get())
        p->onActiveChange.Add(this, &CarCrossing::OnPatchActiveChange);
    for (auto& ref : stopSituations)
        if (StopSituation* s = ref.Get()) {
            s->onBusStopped.Add(this, &CarCrossing::OnBusStopped);
            s->onBusDrivingIn.Add(this, &CarCrossing::OnBusDrivingIn);
            s->onBusTouch.Add(this, &CarCrossing::OnBusTouch);
            s->onBusLeave.Add(this, &CarCrossing::OnBusLeave);
        }
    subscribed_ = true;
    // A mismatch is logged and play goes on. Later code that pairs an arm with a light checks the
    // index against the light list, so with four arms and three lights the last arm has none.
    if (stopSituations.size() != trafficLights.size())
        engine::Debug::LogError("CarCrossing " + name() + ": " + std::to_string(stopSituations.size()) +
                                " arms but " + std::to_string(trafficLights.size()) + " lights");
    for (auto& l : trafficLights)
        if (TrafficLight* light = l.Get())
            light->SetColor(LightColor::Green, 0);
}

// The car subscription goes first, before the early return, because subscribedCar_ tracks it
// separately from subscribed_.
void CarCrossing::OnDestroy() {
    DropCarSubscription();
    if (!subscribed_)
        return;
    if (Patch* p = patch.Get())
        p->onActiveChange.Remove(this, &CarCrossing::OnPatchActiveChange);
    for (auto& ref : stopSituations)
        if (StopSituation* s = ref.Get()) {
            s->onBusStopped.Remove(this, &CarCrossing::OnBusStopped);
            s->onBusDrivingIn.Remove(this, &CarCrossing::OnBusDrivingIn);
            s->onBusTouch.Remove(this, &CarCrossing::OnBusTouch);
            s->onBusLeave.Remove(this, &CarCrossing::OnBusLeave);
        }
    subscribed_ = false;
}

// Switching the patch on also gives Toggle(true) to the arms that OnBusTouch had turned off.
void CarCrossing::OnPatchActiveChange(Patch*, bool active) {
    for (auto& ref : stopSituations)
        if (StopSituation* s = ref.Get())
            s->Toggle(active);
}

void CarCrossing::OnBusTouch(StopSituation* situation) {
    engine::Debug::Log("CarCrossing " + name() + ": bus at " + (situation ? situation->name() : std::string("?")));
    for (auto& l : trafficLights)
        if (TrafficLight* light = l.Get())
            light->SetColor(LightColor::Orange, 0);
    // The touched arm is left alone, because its later events carry the rest of the sequence.
    for (auto& ref : stopSituations)
        if (StopSituation* s = ref.Get(); s && s != situation)
            s->Toggle(false);
    PlayDing();
}

void CarCrossing::OnBusLeave(StopSituation*) { StopDing(); }

void CarCrossing::StopDing() {
    // The pending call has to go as well as the sound, or PlayDing would start it again at the
    // next interval.
    CancelInvoke("PlayDing");
    if (engine::AudioSource* d = dingSound.Get())
        d->Stop();
}

// Schedules itself again on each run, so the ding repeats every dingInterval seconds until
// StopDing cancels it. The timer keeps running even when no sound is set.
void CarCrossing::PlayDing() {
    if (engine::AudioSource* d = dingSound.Get())
        d->Play();
    Invoke("PlayDing", dingInterval);
}

// Gathers the arms other than the bus's and draws two different ones, the first for the car's
// start and the second for its target. With four arms and the bus at 1, others is {0, 2, 3}; si =
// 1 starts the car at arm 2, leaving {0, 3} to draw the target from.
void CarCrossing::OnBusDrivingIn(StopSituation* situation) {
    engine::Debug::Log("CarCrossing " + name() + ": bus pulling in");
    currentSituation = situation;
    std::vector<size_t> others;
    for (size_t i = 0; i < stopSituations.size(); ++i) {
        if (stopSituations[i].Get() != situation)
            others.push_back(i);
        if (i < trafficLights.size())
            if (TrafficLight* light = trafficLights[i].Get())
                light->SetColor(LightColor::Red, 1);
    }
    // Cleared before the draw, so that a pull-in where no car can be placed doesn't act on the
    // state of an earlier one.
    carPlaced_ = false;
    carLight = nullptr;
    if (!aiVehicle)
        aiVehicle = AIVehicle::GetInstance();
    AIVehicle* car = aiVehicle.Get();
    if (others.size() < 2 || !car) {
        // No second arm to drive to, or no car: the bus is let go once it stands.
        engine::Debug::LogWarning("CarCrossing " + name() + ": " +
                                  (car ? "fewer than three arms" : "no AI car") + ", nothing crosses");
    } else {
        const int si = Mathf2::BetterRandomInt(0, static_cast<int>(others.size()) - 1);
        const size_t start = others[si];
        // Taking the start out of the list keeps the target from being the same arm.
        others.erase(others.begin() + si);
        const size_t target = others[Mathf2::BetterRandomInt(0, static_cast<int>(others.size()) - 1)];
        StopSituation* s = stopSituations[start].Get();
        StopSituation* t = stopSituations[target].Get();
        if (s && t) {
            // The second argument is the vector from the arm's drive-in point to its stop point: a
            // stop at z = 10 and a drive-in at z = 4 give 6 along z.
            car->WaitForCrossing(s->GetStopPosition(), s->GetStopPosition() - s->GetDriveInPosition(), t);
            car->onAIVehicleCrossed.Add(this, &CarCrossing::OnAIVehicleCrossed);
            // Remembers which car holds the handler, so that it is removed from that one whatever
            // aiVehicle refers to later.
            subscribedCar_ = car;
            carPlaced_ = true;
            if (start < trafficLights.size())
                carLight = trafficLights[start];
        }
    }
    StopDing();
}

void CarCrossing::OnBusStopped(StopSituation*) {
    // Nothing will cross, so the bus waits just one second and no timeout is started.
    if (!carPlaced_) {
        Invoke("Release", 1.0f);
        return;
    }
    if (TrafficLight* light = carLight.Get())
        light->SetColor(LightColor::Green, 1);
    if (AIVehicle* car = aiVehicle.Get())
        car->StartCrossing();
    // A car that never reaches its target arm must not hold the bus for good.
    Invoke("CrossingTimedOut", crossingTimeout);
}

void CarCrossing::OnAIVehicleCrossed(AIVehicle*) {
    // Left pending, the timeout would later hide a car that had already arrived.
    CancelInvoke("CrossingTimedOut");
    Invoke("Release", 1.0f);
    DropCarSubscription();
    if (TrafficLight* light = carLight.Get())
        light->SetColor(LightColor::Red, 1);
}

void CarCrossing::CrossingTimedOut() {
    engine::Debug::LogWarning("CarCrossing " + name() + ": the AI car did not reach its arm, releasing the bus");
    // Dropped before the release, so that a late arrival can't schedule another one.
    DropCarSubscription();
    if (AIVehicle* car = aiVehicle.Get())
        car->Hide();
    if (TrafficLight* light = carLight.Get())
        light->SetColor(LightColor::Red, 1);
    Release();
}

void CarCrossing::DropCarSubscription() {
    if (AIVehicle* car = subscribedCar_.Get())
        car->onAIVehicleCrossed.Remove(this, &CarCrossing::OnAIVehicleCrossed);
    subscribedCar_ = nullptr;
}

void CarCrossing::Release() {
    StopSituation* current = currentSituation.Get();
    if (!current)
        return;
    for (size_t i = 0; i < stopSituations.size() && i < trafficLights.size(); ++i) {
        if (stopSituations[i].Get() == current) {
            // Kept in a field because TurnGreen runs a second later, when currentSituation is
            // already null.
            busLight = trafficLights[i];
            Invoke("TurnGreen", 1.0f);
        } else if (TrafficLight* light = trafficLights[i].Get()) {
            light->SetColor(LightColor::Red, 1);
        }
    }
    current->Release();
    currentSituation = nullptr;
}

void CarCrossing::TurnGreen() {
    if (TrafficLight* light = busLight.Get())
        light->SetColor(LightColor::Green, 1);
}

// Invoke and CancelInvoke name these methods by string, so a name changed here must change in
// those calls too.
void CarCrossing::describe(engine::ClassBuilder<CarCrossing>& b) {
    b.Handler("PlayDing", &CarCrossing::PlayDing);
    b.Handler("Release", &CarCrossing::Release);
    b.Handler("TurnGreen", &CarCrossing::TurnGreen);
    b.Handler("CrossingTimedOut", &CarCrossing::CrossingTimedOut);
}
