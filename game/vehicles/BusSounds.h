/*
 * Groups the sound sources and volume limits with the volume controls that Start looks up on those
 * sources. The sources therefore have to be assigned before Start runs; an empty one is skipped.
 */
#pragma once
// The bus's engine hum (volume and pitch follow the speed) and its event sounds.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class AudioSource;
}
class AudioVolumeControl;
class Bus;
class Car;
class StopSituation;

class BusSounds : public engine::Behaviour {
public:
    engine::Ref<Bus> bus;
    engine::Ref<Car> car;
    engine::Ref<engine::AudioSource> stationarySound;
    engine::Ref<engine::AudioSource> drivingSound;
    engine::Ref<engine::AudioSource> crashSound;
    engine::Ref<engine::AudioSource> doorSound;
    engine::Ref<engine::AudioSource> bumpSound;
    float relativeStationaryVolume = 0.3f;
    // With the default base of 0.3 this floor takes over above one third of maxSpeed.
    float minEngineVolume = 0.2f;
    engine::Ref<AudioVolumeControl> stationaryVolumeControl;
    engine::Ref<AudioVolumeControl> drivingVolumeControl;
    // Stays 0 without a car; Update treats 0 as standing, which avoids a division by zero.
    float maxSpeed = 0.0f;

    void OnCrash();
    void OnShakeFromBump();
    void OnBusStoppedAny(StopSituation* situation);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void describe(engine::ClassBuilder<BusSounds>&) {}
};
