/*
 * Acts as the meeting point for the bus's parts: a static slot holds one instance, through which
 * blinker, brake lamp and sounds copy its car and the nitro calls Boost. Collision and auto-drive
 * phases, speeds and tuning values are public fields, so outside code can read or change them
 * without a call. ThrottleFunction returns the type that Car expects from the callback it polls
 * once per update. Because the car reference is copied in the other components' Start, it has to
 * be filled before those run.
 */
#pragma once
// The player's bus: turns the lever, tilt and keys into its car's throttle, top speed
// and steering, drives itself to a point for a pull-in, halts or slides on collisions,
// boosts on the nitro swipe, hands the seating game its seats and spots, and keeps its
// pose in SaveGame under its object's name.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/input/DeviceOrientation.h"
#include "engine/math/Math.h"
#include "game/vehicles/Car.h"

namespace engine {
// Declared by name only, which keeps their headers out of the files that include this one; code
// that uses a member of these types must include the matching header itself.
class Collider;
class Material;
class ParticleSystem;
class Renderer;
}  // namespace engine
class BusInsideCamera;
class BusRearCamera;
class CarBody;
class Seat;
class SeatingCamera;
class SeatingGameWaitingSpot;
class SteeringWheel;

class Bus : public engine::Behaviour {
public:
    // Explicit numbers and a fixed width keep the values the same if the names are reordered.
    enum class AutoDriveState : int32_t { None = 0, Driving = 1, Braking = 2 };
    enum class CollisionState : int32_t { None = 0, Halting = 1, Correcting = 2, Sliding = 3 };
    using OnShakeFromBump = engine::Event<>;
    using OnCrash = engine::Event<>;
    using OnAutoDriveComplete = engine::Event<>;
    using OnSetPosition = engine::Event<>;

    // Below this speed an auto-drive's braking has ended.
    static constexpr float kAutoDriveStopSpeed = 0.00001f;
    static constexpr float kCollisionStepSeconds = 3.0f;

    CollisionState collisionState = CollisionState::None;
    AutoDriveState autoDriveState = AutoDriveState::None;
    // BusSounds plays its bump sound when this is raised.
    OnShakeFromBump onShakeFromBump;
    OnCrash onCrash;
    OnAutoDriveComplete onAutoDriveComplete;
    engine::Ref<BusRearCamera> rearCamera;
    OnSetPosition onSetPosition;
    engine::Ref<BusInsideCamera> insideCamera;
    // A later change does not reach BusBlinker, BusBrakeLight or BusSounds, which keep the
    // reference they copied in Start.
    engine::Ref<Car> car;
    engine::Ref<engine::Transform> ownTransform;
    bool playerControl = true;
    engine::Ref<SteeringWheel> steeringWheel;
    // One slot for the whole class, so with several buses just one can be found here.
    static inline engine::Ref<Bus> instance;
    float origMaxSpeed = 0.0f;
    float autoDriveSpeedPerc = 0.5f;
    bool autoDriving = false;
    engine::Vector3 autoDriveTarget{0, 0, 0};
    Car::ThrottleInput throttleInput = Car::ThrottleInput::None;
    float bumpCollisionAngle = 30.0f;
    engine::Ref<SeatingCamera> seatingCamera;
    engine::Ref<engine::Collider> seatingGameDragArea;
    std::vector<engine::Ref<SeatingGameWaitingSpot>> seatingGameWaitPoints;
    engine::Ref<engine::Transform> seatingWalkInSpot;
    engine::Ref<engine::Transform> seatingWalkOutSpot;
    // Shared ownership: the material stays alive at least as long as the bus holds it.
    std::shared_ptr<engine::Material> windowsMaterial;
    float editorWindowTransparency = 0.6f;
    float iosWindowTransparency = 0.8f;
    std::vector<engine::Ref<Seat>> seats;
    float breakingDistance = 0.0f;
    float speedPercWhileColliding = 0.3f;
    float lastThrottlePercentage = 0.0f;
    engine::Ref<engine::ParticleSystem> bumpParticles;
    engine::Ref<CarBody> body;
    float boostSpeedMultiplier = 1.2f;
    bool boosting = false;
    // In seconds. BusNitro reads it too, to time how long the nitro sound's pitch climbs, so a new
    // value also changes the sound.
    float boostDuration = 2.0f;
    float boostAccelMultiplier = 4.0f;
    float origAccel = 0.0f;
    engine::DeviceOrientation lastNormalOrientation = engine::DeviceOrientation::Unknown;
    std::vector<engine::Ref<engine::Renderer>> boostRenderers;
    float origSteerSpeed = 0.0f;

    // Can be null, for instance after ResetClassState, so callers must test the result.
    static Bus* GetInstance() { return instance.Get(); }
    // BusNitro uses the result without a null test, so ownTransform has to be set before a swipe
    // is measured against the AI car.
    engine::Transform* GetTransform() const { return ownTransform.Get(); }
    Car* GetCar() const { return car.Get(); }

    bool Throttle(float percentage);
    bool Brake();
    Car::ThrottleInput ThrottleFunction();
    bool AutoDriveTo(const engine::Vector3& worldPosition);
    void SetPosition(const engine::Vector3& worldPosition, const engine::Vector3& forward);
    void TogglePlayerControl(bool _playerControl);
    // Reads the flag and not autoDriveState, so code that changes one must keep the other in step.
    bool IsAutoDriving() const { return autoDriving; }
    float GetSpeed() const;
    float GetMaxSpeed() const;
    bool IsPlayerControlled() const { return playerControl; }
    CollisionState GetCollisionState() const { return collisionState; }
    void ShakeFromBump();
    void Boost();
    void EndBoost();
    void OnInsideCameraToggle(bool on);
    void CollisionSlide();
    void DisableWhiskers();
    void ToggleRoof(bool) {}
    // Returns a copy: the caller may sort or erase without touching the bus, but a call inside a
    // loop copies the vector on each pass.
    std::vector<engine::Ref<Seat>> GetSeats() const { return seats; }
    // Returns a reference, unlike GetSeats: it sees later changes, and iterators taken from it
    // break when the vector grows.
    const std::vector<engine::Ref<SeatingGameWaitingSpot>>& GetSeatingGameWaitSpots() const {
        return seatingGameWaitPoints;
    }
    engine::Transform* GetSeatingWalkInSpot() const { return seatingWalkInSpot.Get(); }
    engine::Transform* GetSeatingWalkOutSpot() const { return seatingWalkOutSpot.Get(); }
    engine::Collider* GetSeatingGameDragArea() const;

    // The collision reaction to a contact normal (the first contact's), also callable
    // without a physics contact.
    void OnContactBegin(const engine::Vector3& normal);
    void OnContactEnd();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

    static void describe(engine::ClassBuilder<Bus>& b);
    // A static outlives the objects of a scene, so the slot has to be emptied explicitly before a
    // fresh start.
    static void ResetClassState() { instance = nullptr; }

private:
    void UpdateTiltSteering();
    bool InsideCameraLooksBack() const;
    bool InsideCameraIsOn() const;
    engine::Collider* OwnCollider() const;
    bool subscribedInside_ = false;
};
