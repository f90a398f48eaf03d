#pragma once
// The driving scene's controls and cameras: the two driving cameras with their rigs and
// the cockpit (under the bus), and the on-screen overlay seen by its own camera. Every
// touchable lies on the layer "DrivingTouchables".
#include "engine/math/Math.h"

namespace engine {
class Animation;
class AudioSource;
class Camera;
class Transform;
}  // namespace engine
class Bus;
class BusDrivingTovik;
class BusInsideCamera;
class BusMirror;
class BusRadio;
class BusRearCamera;
class BrakeButton;
class Car;
class CameraSwitchButton;
class DrivingGameFlare;
class HornButton;
class NewGearShifter;
class SteeringWheel;
class WiperButton;

namespace content {

// Where the cockpit sits in the bus's frame (ground level at y 0, +Z ahead; made for the
// bus of content/vehicles: body z -4 .. 4.1, windows from y 2.04 to 2.9, roof at 3.1).
struct CockpitLayout {
    engine::Vector3 driverEye{-0.55f, 2.5f, 2.9f};  // in the window band
    // Far enough that half of it (in tunnels) still looks over the bus's roof.
    engine::Vector3 rearCamera{0.0f, 6.5f, -16.0f};
    float rearCameraPitch = 14.0f;
    engine::Vector3 windscreen{0.0f, 2.1f, 4.16f};  // the wipers' pivot line, just outside
    engine::Vector3 driverSeat{-0.55f, 1.3f, 2.7f};
    engine::Vector3 flare{40.0f, 60.0f, 120.0f};
};

struct DrivingCameras {
    BusRearCamera* rear = nullptr;
    BusInsideCamera* inside = nullptr;
    BusMirror* mirror = nullptr;
    SteeringWheel* wheel = nullptr;
    BusRadio* radio = nullptr;
    BusDrivingTovik* driver = nullptr;
    DrivingGameFlare* flare = nullptr;
    engine::Animation* wipers = nullptr;  // the wiper button's animation
    engine::AudioSource* wiperSound = nullptr;
};

struct OverlayControls {
    engine::Camera* guiCamera = nullptr;
    NewGearShifter* lever = nullptr;
    BrakeButton* brake = nullptr;
    HornButton* horn = nullptr;
    CameraSwitchButton* cameraButton = nullptr;
    WiperButton* wiper = nullptr;
};

// The layer of every touchable of the driving scene. Its colliders are made to collide
// with nothing (the cockpit's sit inside the bus): they only catch touch rays.
int DrivingTouchablesLayer();

// Under the bus's node: the rear camera rig (with its drag-steering touch area) and
// the inside camera (with its look-back clip), the steering wheel, mirror and radio,
// the wipers, the driver figure and the lens flare. The rear view starts on. When
// `bus` is given, its insideCamera, rearCamera and steeringWheel are wired.
DrivingCameras CreateDrivingCameras(engine::Transform* busNode, Car* car, Bus* bus = nullptr,
                                    const CockpitLayout& layout = {});

// The overlay camera (with GUICamera) far below the world, and under it the lever,
// the brake, horn, camera switch and wiper buttons. The overlay camera still has to
// reach the driving controller (content::FlowScenes::BuildDrivingGame).
OverlayControls CreateOverlayControls(const DrivingCameras& cameras);

}  // namespace content
