/*
 * Starts both engine sources, then sets the stationary one's volume and pitch from the car's
 * velocity in each update. The driving source is held at volume 0, so the hum comes from the
 * stationary one alone. Crash, bump and bus stop events each play their own sound through a
 * handler.
 */
#include "game/vehicles/BusSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/math/Math.h"
#include "game/situations/StopSituation.h"
#include "game/vehicles/Bus.h"
#include "game/vehicles/Car.h"
#include "toolkit/audio/AudioVolumeControl.h"

namespace {
AudioVolumeControl* ControlOf(engine::AudioSource* s) {
    return s ? s->GetComponent<AudioVolumeControl>() : nullptr;
}
}  // namespace

void BusSounds::Start() {
    Bus* b = Bus::GetInstance();
    bus = b;
    car = b ? b->car.Get() : nullptr;
    if (b)
        b->onCrash.Add(this, &BusSounds::OnCrash);
    // Taken once, so later changes to the car's top speed do not shift the scale that Update uses.
    if (Car* c = car.Get())
        maxSpeed = c->maxSpeed;
    if (auto* s = stationarySound.Get())
        s->Play();
    if (auto* s = drivingSound.Get())
        s->Play();
    stationaryVolumeControl = ControlOf(stationarySound.Get());
    drivingVolumeControl = ControlOf(drivingSound.Get());
    if (auto* v = stationaryVolumeControl.Get())
        v->SetRelativeVolume(relativeStationaryVolume);
    if (auto* v = drivingVolumeControl.Get())
        v->SetRelativeVolume(0.0f);
    StopSituation::onBusStoppedAny.Add(this, &BusSounds::OnBusStoppedAny);
    if (b)
        b->onShakeFromBump.Add(this, &BusSounds::OnShakeFromBump);
}

void BusSounds::OnDestroy() {
    // The event is static and outlives this object, so the handler must be taken off it.
    StopSituation::onBusStoppedAny.Remove(this, &BusSounds::OnBusStoppedAny);
}

void BusSounds::Update() {
    Car* c = car.Get();
    if (!c)
        return;
    // A bus without a top speed counts as standing.
    const float a = 1.0f - (maxSpeed != 0.0f ? c->velocity / maxSpeed : 0.0f);
    // With the defaults, standing gives 0.3; half speed would give 0.15 and is raised to the floor
    // of 0.2. Above maxSpeed the factor turns negative and the floor still holds.
    if (auto* v = stationaryVolumeControl.Get())
        v->SetRelativeVolume(engine::Mathf::Clamp(relativeStationaryVolume * a, minEngineVolume, 1.0f));
    if (auto* v = drivingVolumeControl.Get())
        v->SetRelativeVolume(0.0f);
    // Pitch runs from 0.8 at rest through 1.15 at half speed to 1.5 at maxSpeed.
    if (auto* s = stationarySound.Get())
        s->pitch = (1.0f - a) * 0.7f + 0.8f;
}

void BusSounds::OnCrash() {
    if (auto* s = crashSound.Get())
        s->Play();
}

void BusSounds::OnShakeFromBump() {
    if (auto* s = bumpSound.Get())
        s->Play();
}

void BusSounds::OnBusStoppedAny(StopSituation* situation) {
    // Other kinds of stop leave the door sound silent.
    if (situation && situation->GetSituationType() == StopSituation::SituationType::BusStop)
        if (auto* s = doorSound.Get())
            s->Play();
}
