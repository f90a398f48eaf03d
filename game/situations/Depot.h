#pragma once
// An earlier form of the service building: a drive-in hall with a door and two buttons
// inside (washing, and a second one that opens the refuelling game). After the minigame
// the hall drives the bus out under its own camera. No scene of the game carries one.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Value.h"

class Bus;
class DrivingGameBackButton;
class InputDetectorBehaviour;
class NewGearShifter;
class Patch;
class StopSituation;
namespace engine {
class AudioListener;
class Camera;
class Collider;
class Transform;
}  // namespace engine

class Depot : public engine::Behaviour {
public:
    engine::Ref<engine::Collider> roadColliderToDisable;
    engine::Ref<engine::Transform> busTransform;
    bool inSequence = false;
    engine::Ref<StopSituation> situation;
    engine::Ref<InputDetectorBehaviour> washingButton;
    engine::Ref<InputDetectorBehaviour> paintingButton;
    engine::Ref<Bus> bus;
    engine::Ref<Patch> patch;
    engine::Ref<engine::Camera> driveOutCamera;
    engine::Ref<DrivingGameBackButton> backButton;
    engine::Ref<NewGearShifter> gear;
    engine::Ref<engine::AudioListener> audioListener;

    static bool driveOutOnLoad;

    Patch* GetPatch() const;
    void DriveOut();

    void OnTouch(const engine::Value& touch);
    void OnPatchActivate(Patch* patch, bool active);
    void OnBusTouch(StopSituation* stopSituation);
    void OnBusStopped(StopSituation* stopSituation);
    void OnBackClick();
    void OnAutoDriveComplete();
    void OnDoorOpen();
    void OnDoorClosed() {}

    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider* other) override;
    static void describe(engine::ClassBuilder<Depot>& b);
    static void ResetClassState() { driveOutOnLoad = false; }

private:
    void SetDriveOutView(bool on);
    engine::Ref<engine::Camera> exclusiveCamera_;
};
