/*
 * Infers braking from a drop in the car's maxSpeed against the value kept from the previous frame,
 * not from its velocity or throttle input.
 */
#include "game/vehicles/BusBrakeLight.h"

#include "game/vehicles/Bus.h"
#include "game/vehicles/Car.h"
#include "minigames/painting/TexturePlane.h"

void BusBrakeLight::Start() {
    plane = GetComponent<TexturePlane>();
    if (Bus* b = Bus::GetInstance())
        car = b->car;
}

void BusBrakeLight::Update() {
    Car* c = car.Get();
    if (!c)
        return;
    if (TexturePlane* p = plane.Get())
        p->color.a = c->maxSpeed < lastSpeed ? 1.0f : 0.0f;
    // Stored after the comparison, which would otherwise never see a difference.
    lastSpeed = c->maxSpeed;
}
