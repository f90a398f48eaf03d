/*
 * Runs the player's bus on top of a Car. Throttle, Brake and Update leave a request in
 * throttleInput, and the Car collects it through ThrottleFunction, while steering and speed limits
 * are written to the Car directly. AutoDriveTo takes over from the player until the bus has
 * stopped, and crashes and boosts run on timed calls to handlers named in describe. Start has to
 * record the Car's original values first, since the later calls scale from them or restore them.
 * The pose is loaded in Start and saved in OnDestroy.
 */
#include "game/vehicles/Bus.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/controls/BusInsideCamera.h"
#include "game/controls/SteeringWheel.h"
#include "game/flow/DrivingGame.h"
#include "game/flow/SaveGame.h"
#include "game/vehicles/CarBody.h"
#include "game/vehicles/LogText.h"
#include "minigames/seating/Seat.h"

using engine::Vector3;

// Invoke and CancelInvoke name CollisionSlide, DisableWhiskers and EndBoost by these strings, so a
// renamed handler needs the same change at those calls.
void Bus::describe(engine::ClassBuilder<Bus>& b) {
    b.Handler("CollisionSlide", &Bus::CollisionSlide);
    b.Handler("DisableWhiskers", &Bus::DisableWhiskers);
    b.Handler("EndBoost", &Bus::EndBoost);
    b.Handler("Boost", &Bus::Boost);
    b.Handler("ShakeFromBump", &Bus::ShakeFromBump);
}

void Bus::Awake() {
    instance = this;
    car = GetComponent<Car>();
    ownTransform = transform();
}

engine::Collider* Bus::OwnCollider() const {
    return GetComponent<engine::Collider>();
}

void Bus::Start() {
    if (auto* m = windowsMaterial.get()) {
        const bool iphone = engine::Application::platform() == engine::Application::Platform::IPhone;
        m->SetFloat("_Alpha", iphone ? iosWindowTransparency : editorWindowTransparency);
    }

    seats.clear();
    for (Seat* s : GetComponentsInChildren<Seat>()) seats.push_back(s);

    // Colliders of the bus's parts move with the bus, not as bodies of their own.
    for (engine::Collider* c : GetComponentsInChildren<engine::Collider>()) {
        engine::GameObject* go = c->gameObject();
        // Objects that already have a body are skipped, which also keeps a second collider on the
        // same object from adding another.
        if (go->GetComponent<engine::Rigidbody>())
            continue;
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->SetIsKinematic(true);
    }

    Car* c = car.Get();
    if (c) {
        // Taken before anything scales them. Boost, throttle and inside camera compute from these
        // values, so repeated changes do not pile up.
        origSteerSpeed = c->steerDegreeSecond;
        origAccel = c->accel;
        // The lambda holds a Ref instead of this, so a Car that outlives the bus gets None.
        engine::Ref<Bus> self(this);
        c->throttleFunction = [self]() {
            Bus* b = self.Get();
            return b ? b->ThrottleFunction() : Car::ThrottleInput::None;
        };
        origMaxSpeed = c->maxSpeed;
    }

    Vector3 position = engine::Vec3::zero;
    Vector3 forward = engine::Vec3::forward;
    // Keyed by the object's name. If an entry is missing, the world origin or the forward axis
    // stands in for that one.
    if (SaveTablePtr table = SaveGame::Load(gameObject()->name())) {
        if (auto p = table->GetVector3("position"))
            position = *p;
        // Just the direction is kept; SetPosition rebuilds the rotation with world up, which drops
        // any roll.
        if (auto r = table->GetRotation("rotation"))
            forward = *r * engine::Vec3::forward;
    }
    SetPosition(position, forward);

    for (auto& r : boostRenderers)
        if (auto* rr = r.Get())
            rr->SetEnabled(false);

    if (auto* inside = insideCamera.Get()) {
        inside->onToggleVisible.Add(this, &Bus::OnInsideCameraToggle);
        subscribedInside_ = true;
    }
}

void Bus::OnDestroy() {
    if (subscribedInside_)
        if (auto* inside = insideCamera.Get())
            inside->onToggleVisible.Remove(this, &Bus::OnInsideCameraToggle);
    if (auto* t = ownTransform.Get()) {
        auto table = SaveTable::Create();
        table->SetVector3("position", t->position());
        table->SetRotation("rotation", t->rotation());
        SaveGame::Save(gameObject()->name(), table);
    }
}

void Bus::SetPosition(const Vector3& worldPosition, const Vector3& forward) {
    engine::Transform* t = ownTransform.Get();
    if (!t)
        return;
    const Vector3 f = engine::Vec3::Normalized(forward);
    t->SetPosition(worldPosition);
    // A zero direction says nothing about the heading: keep it.
    if (f != engine::Vec3::zero)
        t->SetRotation(engine::Quat::LookRotation(f, engine::Vec3::up));
    onSetPosition.Raise();
}

bool Bus::InsideCameraIsOn() const {
    auto* inside = insideCamera.Get();
    return inside && inside->IsOn();
}

bool Bus::InsideCameraLooksBack() const {
    auto* inside = insideCamera.Get();
    return inside && inside->isLookingBack;
}

engine::Collider* Bus::GetSeatingGameDragArea() const {
    return seatingGameDragArea.Get();
}

float Bus::GetSpeed() const {
    return car ? car->velocity : 0.0f;
}

float Bus::GetMaxSpeed() const {
    return car ? car->maxSpeed : 0.0f;
}

void Bus::Update() {
    Car* c = car.Get();
    if (!c)
        return;
    if (autoDriving) {
        c->steerInput = 0.0f;
        if (autoDriveState == AutoDriveState::Braking) {
            throttleInput = Car::ThrottleInput::Brake;
            if (c->velocity < kAutoDriveStopSpeed) {
                autoDriveState = AutoDriveState::None;
                c->ImmediateSetSpeed(0.0f);
                // The limit and autoDriving are put back before the event, so listeners see a
                // finished drive. The car is left locked and its collider off;
                // TogglePlayerControl(true) undoes both.
                c->maxSpeed = origMaxSpeed;
                autoDriving = false;
                c->locked = true;
                onAutoDriveComplete.Raise();
            }
        } else if (autoDriveState == AutoDriveState::Driving) {
            throttleInput = Car::ThrottleInput::Forward;
            // Measured along the bus's own forward axis, so sideways offset does not count, and a
            // target already behind gives a negative z and brakes at once.
            const Vector3 local = ownTransform->InverseTransformPoint(autoDriveTarget);
            if (local.z <= breakingDistance)
                autoDriveState = AutoDriveState::Braking;
        }
        return;
    }
    if (!playerControl)
        return;

    if (DrivingGame::steeringMode == DrivingGame::SteeringMode::Tilt && !InsideCameraIsOn())
        UpdateTiltSteering();

    c->doubleSpeedInEditor = engine::Input::GetKey(engine::KeyCode::Q);

    if (InsideCameraLooksBack()) {
        throttleInput = Car::ThrottleInput::Brake;
    } else if (engine::Application::isEditor()) {
        if (engine::Input::GetKey(engine::KeyCode::W))
            throttleInput = Car::ThrottleInput::Forward;
        else if (engine::Input::GetKey(engine::KeyCode::S))
            throttleInput = Car::ThrottleInput::Brake;
    }
}

void Bus::UpdateTiltSteering() {
    const float x = engine::Input::acceleration().x;
    float b = 0.0f;
    if (engine::Application::isEditor()) {
        if (engine::Input::GetKey(engine::KeyCode::LeftShift)) {
            engine::Debug::Log("editor tilt steer " + vehicles::FloatText(x));
            auto* inside = insideCamera.Get();
            // The mouse stands in for tilt: a viewport x of 0.75 gives 0.5, and the middle gives
            // 0.
            if (engine::Camera* cam = inside ? inside->GetCamera() : nullptr)
                b = (cam->ScreenToViewportPoint(engine::Input::mousePosition()).x - 0.5f) * 2.0f;
        }
    } else {
        engine::Debug::Log(std::string("tilt steer ") +
                           engine::DeviceOrientationName(engine::Input::deviceOrientation()) + " " +
                           vehicles::FloatText(x));
        // Half of the axis range already means full lock: 0.25 becomes 0.5, while 0.5 and more
        // reach the clamp.
        b = x * 2.0f;
    }
    const engine::DeviceOrientation o = engine::Input::deviceOrientation();
    // A device lying flat does not tell which way it is turned, so the last other orientation
    // decides the sign.
    if (o != engine::DeviceOrientation::FaceUp && o != engine::DeviceOrientation::FaceDown)
        lastNormalOrientation = o;
    if (lastNormalOrientation == engine::DeviceOrientation::LandscapeRight)
        b = -b;
    car->steerInput = engine::Mathf::Clamp(b, -1.0f, 1.0f);
}

bool Bus::Throttle(float percentage) {
    // Stored before the early return, since OnContactBegin uses it for the recoil.
    lastThrottlePercentage = percentage;
    if (autoDriving || !playerControl || InsideCameraLooksBack())
        return true;
    throttleInput = Car::ThrottleInput::Forward;
    if (boosting)
        percentage = boostSpeedMultiplier;
    // Scaled from origMaxSpeed, so 0.5 with an original 20 gives 10 however often it is called.
    // Zero or less turns into braking and leaves the limit as it was.
    if (percentage > 0.0f) {
        if (Car* c = car.Get())
            c->maxSpeed = percentage * origMaxSpeed;
    } else {
        throttleInput = Car::ThrottleInput::Brake;
    }
    return true;
}

bool Bus::Brake() {
    if (!autoDriving && playerControl)
        throttleInput = Car::ThrottleInput::Brake;
    return true;
}

Car::ThrottleInput Bus::ThrottleFunction() {
    Car::ThrottleInput r = throttleInput;
    if (boosting && !autoDriving)
        r = Car::ThrottleInput::Forward;
    // A request counts for one call, so it must be renewed by Throttle, Brake or Update. A boost
    // overrides it with Forward, except in auto-drive, where the braking has to get through.
    throttleInput = Car::ThrottleInput::None;
    return r;
}

bool Bus::AutoDriveTo(const Vector3& worldPosition) {
    // Pending crash steps would otherwise change collisionState in the middle of the drive.
    CancelInvoke("CollisionSlide");
    CancelInvoke("DisableWhiskers");
    collisionState = CollisionState::None;
    Car* c = car.Get();
    if (c)
        c->ignoreWhiskers = true;

    CancelInvoke("EndBoost");
    EndBoost();

    autoDriving = true;
    if (auto* col = OwnCollider())
        col->SetEnabled(false);

    const float v = autoDriveSpeedPerc * origMaxSpeed;
    float decel = 0.0f;
    if (c) {
        c->maxSpeed = v;
        c->ImmediateSetSpeed(v);
        decel = c->breakDecel;
    }
    autoDriveTarget = worldPosition;
    // Without a braking rate the stop takes no distance of its own (0 / 0 at rest).
    const float brakeTime = decel > 0.0f ? v / decel : 0.0f;
    // The length of an even stop, half of v times the braking time, with one frame added to that
    // time. With v 10, a rate of 5 and a frame of 0.02 this is 10 * 0.5 * 2.02 = 10.1.
    breakingDistance = v * 0.5f * (brakeTime + engine::Time::deltaTime());
    autoDriveState = AutoDriveState::Driving;
    return true;
}

void Bus::TogglePlayerControl(bool _playerControl) {
    playerControl = _playerControl;
    if (Car* c = car.Get()) {
        // Unlocks the car for either value of the argument, unlike the collider and the wheel,
        // which follow it.
        c->locked = false;
        c->ignoreWhiskers = false;
    }
    if (auto* col = OwnCollider())
        col->SetEnabled(_playerControl);
    if (auto* wheel = steeringWheel.Get())
        wheel->Toggle(_playerControl);
}

void Bus::OnInsideCameraToggle(bool on) {
    if (Car* c = car.Get())
        c->steerDegreeSecond = on ? origSteerSpeed * 0.5f : origSteerSpeed;
}

void Bus::OnCollisionEnter(const engine::Collision& collision) {
    // Without a contact point there is no normal to judge by.
    if (collision.contactCount() == 0)
        return;
    OnContactBegin(collision.GetContact(0).normal);
}

void Bus::OnCollisionExit(const engine::Collision&) {
    OnContactEnd();
}

void Bus::OnContactBegin(const Vector3& normal) {
    if (autoDriving || collisionState != CollisionState::None)
        return;
    // A normal well off the forward axis means a scrape along the side. With a limit of 40, angles
    // between 40 and 140 slide, while 170, nearly along the axis, counts as a crash.
    const float a = engine::Vec3::Angle(normal, ownTransform->forward());
    if ((a > bumpCollisionAngle && a < 180.0f - bumpCollisionAngle) || InsideCameraIsOn()) {
        collisionState = CollisionState::Sliding;
        return;
    }
    // The negative speed throws the bus back: 0.5 * 0.8 * 10 gives -4.
    if (Car* c = car.Get())
        c->ImmediateSetSpeed(-(speedPercWhileColliding * lastThrottlePercentage * c->maxSpeed));
    collisionState = CollisionState::Halting;
    Invoke("CollisionSlide", kCollisionStepSeconds);
    if (auto* p = bumpParticles.Get())
        p->Play();
    if (boosting) {
        CancelInvoke("EndBoost");
        EndBoost();
    }
    onCrash.Raise();
}

void Bus::OnContactEnd() {
    // Halting and Correcting end on their timers, so losing contact does not cut a crash short.
    if (collisionState == CollisionState::Sliding)
        collisionState = CollisionState::None;
}

void Bus::CollisionSlide() {
    collisionState = CollisionState::Correcting;
    Invoke("DisableWhiskers", kCollisionStepSeconds);
}

// Last step of a crash, two kCollisionStepSeconds after the impact; from here new contacts are
// judged again.
void Bus::DisableWhiskers() {
    collisionState = CollisionState::None;
}

void Bus::Boost() {
    // A second boost restarts the full duration, and since the acceleration comes from the
    // original value it is not multiplied twice.
    CancelInvoke("EndBoost");
    boosting = true;
    if (Car* c = car.Get())
        c->accel = origAccel * boostAccelMultiplier;
    Invoke("EndBoost", boostDuration);
    for (auto& r : boostRenderers)
        if (auto* rr = r.Get())
            rr->SetEnabled(true);
}

// Also called directly by AutoDriveTo and by a crash, which cancel the timer first so that it does
// not fire later and cut a newer boost short.
void Bus::EndBoost() {
    if (Car* c = car.Get())
        c->accel = origAccel;
    boosting = false;
    for (auto& r : boostRenderers)
        if (auto* rr = r.Get())
            rr->SetEnabled(false);
}

void Bus::ShakeFromBump() {
    if (auto* b = body.Get())
        b->ShakeFromBump();
    // Raised even without a body, so listeners hear of the bump either way.
    onShakeFromBump.Raise();
}
