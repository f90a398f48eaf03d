#pragma once
// The player's bus of the driving scene, in simple coloured geometry: the root with its
// rigid body, collider, motion model, whiskers, bus, dirt record and sounds; the body
// with windows and wheels; the seats, waiting spots, walk points, drag area and seating
// camera; the lamps, nitro, boost flames, pollen, fumes and bump particles.
#include <string>

#include "engine/math/Math.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine
class Bus;
class BusBlinker;
class BusBrakeLight;
class BusEvents;
class BusGraphic;
class BusInsideCamera;
class BusRearCamera;
class BusNitro;
class BusSounds;
class Car;
class CarBody;
class CarWhiskers;
class SeatingCamera;

namespace content {

// Where the bus's parts sit, in the bus's frame: the origin is the rear ground point on
// the centre line (the motion model puts it on the ground), +Z ahead. The body spans
// z -4 .. 4.1 so that the cockpit of the controls (windscreen near z 3.9) fits.
struct BusLayout {
    float halfWidth = 1.25f;
    float rearZ = -4.0f;
    float frontZ = 4.1f;
    float floorY = 0.45f;  // the collider stays clear of the road
    float roofY = 3.1f;
    float frontBottomZ = 3.0f;  // the front ground point
};

struct BusParts {
    engine::GameObject* root = nullptr;
    Bus* bus = nullptr;
    Car* car = nullptr;
    CarWhiskers* whiskers = nullptr;
    BusEvents* events = nullptr;
    BusSounds* sounds = nullptr;
    CarBody* body = nullptr;
    BusGraphic* graphic = nullptr;  // its insideCamera is wired by whoever builds the cameras
    BusNitro* nitro = nullptr;      // its ownCamera, and its place as a listener of the rear
                                    // view's detector, come with the cameras
    BusBlinker* leftBlinker = nullptr;
    BusBlinker* rightBlinker = nullptr;
    BusBrakeLight* brakeLight = nullptr;
    SeatingCamera* seatingCamera = nullptr;
};

// Builds the bus in the scene being built, named `name` (the store id of its pose),
// at `position` facing +Z (a stored pose replaces it when the bus starts).
BusParts BuildPlayerBus(const std::string& name = "Bus", const engine::Vector3& position = engine::Vector3(0),
                        const BusLayout& layout = {});

// Points the bus's effects at the driving cameras (either may be none): the nitro measures
// swipes with the rear camera and listens to its touch detector; the graphic follows
// the inside camera.
void WireBusEffects(const BusParts& parts, BusRearCamera* rearCamera, BusInsideCamera* insideCamera);

}  // namespace content
