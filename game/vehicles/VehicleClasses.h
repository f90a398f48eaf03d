#pragma once

// Registers the vehicle classes (motion model, bus, body and effects), the bus's seats,
// waiting spots and seating camera, the lamp quad, and the resets of their class-wide state.
void RegisterVehicleClasses();
