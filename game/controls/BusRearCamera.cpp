/*
 * Moves the chase camera after its former parent and turns a finger drag into steering. Start
 * records the placed pose relative to the parent and then detaches the camera, FixedUpdate eases
 * it towards that pose, and a position set on the bus makes it jump there. Tunnels change only the
 * offset, which the next follow steps pick up. Touch messages store the dragging finger, and
 * Update turns its distance from the starting point into the car's steerInput.
 */
#include "game/controls/BusRearCamera.h"

#include <limits>

#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/flow/DrivingGame.h"
#include "game/road/TunnelMarker.h"
#include "game/vehicles/Bus.h"
#include "game/vehicles/Car.h"
#include "toolkit/input/InputDetectorBehaviour.h"
#include "toolkit/input/InputDetectorTouch.h"

using engine::Vector3;

namespace {
// Distance in front of the target that the camera aims at, so it looks along the road and not at
// the bus itself.
constexpr float kLookAhead = 10.0f;
// SmoothDamp takes a top speed; infinity leaves the follow time as the only limit.
constexpr float kNoSpeedLimit = std::numeric_limits<float>::infinity();
}  // namespace

void BusRearCamera::Awake() {
    instance = this;
    ownCamera = GetComponentInChildren<engine::Camera>(true);
    if (engine::Camera* cam = ownCamera.Get())
        ownAudioListener = cam->GetComponent<engine::AudioListener>();
    ownTransform = transform();
}

void BusRearCamera::Start() {
    engine::Transform* own = transform();
    // The local pose has to be read before SetParent below: without a parent, local values are
    // world values and the offset from the target would be lost.
    relativeRotation = own->localRotation();
    origOffset = own->localPosition();
    offset = origOffset;
    target = own->parent();
    // It moves freely in the world from here on.
    own->SetParent(nullptr, true);
    if (engine::Camera* cam = ownCamera.Get())
        InputDetectorBehaviour::AddExclusiveCamera(cam);
    bus = Bus::GetInstance();
    if (Bus* b = bus.Get())
        b->onSetPosition.Add(this, &BusRearCamera::OnBusSetPosition);
    // These events belong to the class and not to one marker, so OnDestroy has to remove the
    // handlers again.
    TunnelMarker::onTunnelExit.Add(this, &BusRearCamera::OnTunnelExit);
    TunnelMarker::onTunnelEnter.Add(this, &BusRearCamera::OnTunnelEnter);
}

void BusRearCamera::OnDestroy() {
    if (engine::Camera* cam = ownCamera.Get())
        InputDetectorBehaviour::RemoveExclusiveCamera(cam);
    TunnelMarker::onTunnelExit.Remove(this, &BusRearCamera::OnTunnelExit);
    TunnelMarker::onTunnelEnter.Remove(this, &BusRearCamera::OnTunnelEnter);
    if (Bus* b = bus.Get())
        b->onSetPosition.Remove(this, &BusRearCamera::OnBusSetPosition);
}

void BusRearCamera::Toggle(bool _on) {
    on = _on;
    if (!_on)
        fingerId = -1;
    if (engine::Camera* cam = ownCamera.Get())
        cam->SetEnabled(_on);
    if (engine::AudioListener* listener = ownAudioListener.Get())
        listener->SetEnabled(_on);
}

engine::Camera* BusRearCamera::GetCamera() const {
    return ownCamera.Get();
}

void BusRearCamera::FixedUpdate() {
    Follow(engine::Time::fixedDeltaTime());
}

void BusRearCamera::Follow(float dt) {
    engine::Transform* t = target.Get();
    if (!t)
        return;
    engine::Transform* own = transform();
    // The offset is in the target's own axes, so the wanted place swings round with the bus as it
    // turns.
    const Vector3 desired = t->TransformPoint(offset);
    const Vector3 current = own->position();
    const Vector3 flat =
        engine::Vec3::SmoothDamp(current, desired, positionTweenVelocity, positionFollowTime, kNoSpeedLimit, dt);
    // Height is smoothed by itself, with its own velocity and follow time, so it can be tuned
    // apart from the horizontal motion. The y of flat is not used.
    const float y =
        engine::Mathf::SmoothDamp(current.y, desired.y, yPositionTweenVelocity, yPositionFollowTime, kNoSpeedLimit, dt);
    own->SetPosition(Vector3(flat.x, y, flat.z));
    // Aims after the move, since the direction depends on the new position.
    own->LookAt(t->position() + t->forward() * kLookAhead, engine::Vec3::up);
}

void BusRearCamera::OnBusSetPosition() {
    engine::Transform* t = target.Get();
    if (!t)
        return;
    // relativeRotation restores the angle the camera was placed with; the next Follow aims it with
    // LookAt again.
    transform()->SetPositionAndRotation(t->TransformPoint(offset), t->rotation() * relativeRotation);
}

void BusRearCamera::OnTunnelEnter(TunnelMarker*) {
    // Halves the distance on each axis: (0, 4, -10) becomes (0, 2, -5). It starts from origOffset,
    // so entering twice does not halve it twice.
    offset = origOffset * 0.5f;
}

void BusRearCamera::OnTunnelExit(TunnelMarker*) {
    offset = origOffset;
}

void BusRearCamera::Update() {
    UpdateDragSteering();
}

// Sets steerInput from the held finger, or centres it when no finger is held and the camera is on.
// With the camera off and no finger it leaves the value alone, so it does not overwrite other
// steering.
void BusRearCamera::UpdateDragSteering() {
    if (DrivingGame::steeringMode != DrivingGame::SteeringMode::Drag)
        return;
    Car* c = car.Get();
    if (fingerId >= 0) {
        bool found = false;
        float x = 0.0f;
        if (engine::Application::isEditor()) {
            x = engine::Input::mousePosition().x;
            found = true;
        } else {
            for (const engine::Touch& touch : engine::Input::touches()) {
                if (touch.fingerId == fingerId) {
                    x = touch.position.x;
                    found = true;
                    break;
                }
            }
            // On a desktop the touch detector reports the mouse as finger 0.
            if (!found && !engine::Application::isMobilePlatform() && fingerId == 0) {
                x = engine::Input::mousePosition().x;
                found = true;
            }
        }
        const float halfWidth = static_cast<float>(engine::Screen::width()) * 0.5f;
        // On a screen 800 wide, halfWidth is 400, and a drag of 200 to the right gives 1.1 * 200 /
        // 400 = 0.55. The clamp is reached after about 364. If the finger is not found in this
        // frame, the last steerInput stays.
        if (found && c && halfWidth > 0.0f)
            c->steerInput = engine::Mathf::Clamp(steerInputMultiplier * (x - dragStartX) / halfWidth, -1.0f, 1.0f);
    } else if (on && c) {
        c->steerInput = 0.0f;
    }
}

void BusRearCamera::OnTouch(const engine::Value& value) {
    auto touch = value.AsRecord<InputDetectorTouch>();
    // The first finger keeps the steering until it lifts. Its x at this moment is the zero point
    // of the drag, wherever on the screen it lands.
    if (!touch || fingerId >= 0)
        return;
    fingerId = touch->fingerId;
    dragStartX = touch->position.x;
}

void BusRearCamera::OnTouchReleaseAnywhere(const engine::Value& value) {
    auto touch = value.AsRecord<InputDetectorTouch>();
    if (touch && touch->fingerId == fingerId)
        fingerId = -1;
}

void BusRearCamera::describe(engine::ClassBuilder<BusRearCamera>& b) {
    b.Handler("OnTouch", &BusRearCamera::OnTouch)
        .Handler("OnTouchReleaseAnywhere", &BusRearCamera::OnTouchReleaseAnywhere)
        .Handler("OnBusSetPosition", &BusRearCamera::OnBusSetPosition);
}
