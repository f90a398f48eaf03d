/*
 * Enters the vehicle and seating classes in the class registry under fixed names, then adds one
 * callback that resets the static state of five of them. The registrations run on each call, while
 * a static flag limits the callback to the first.
 */
#include "game/vehicles/VehicleClasses.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/World.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/Bus.h"
#include "game/vehicles/BusBlinker.h"
#include "game/vehicles/BusBrakeLight.h"
#include "game/vehicles/BusEvents.h"
#include "game/vehicles/BusGraphic.h"
#include "game/vehicles/BusNitro.h"
#include "game/vehicles/BusSounds.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/CarBody.h"
#include "game/vehicles/CarWhiskers.h"
#include "game/vehicles/ExhaustFumes.h"
#include "game/vehicles/PollenParticles.h"
#include "minigames/painting/TexturePlane.h"
#include "minigames/seating/Seat.h"
#include "minigames/seating/SeatingCamera.h"
#include "minigames/seating/SeatingGameWaitingSpot.h"

void RegisterVehicleClasses() {
    using engine::Behaviour;
    using engine::ClassRegistry;
    // The name is a separate string, so renaming a C++ type leaves the registered name as it was.
    // The second template argument is the base class.
    ClassRegistry::Register<Car, Behaviour>("Car");
    ClassRegistry::Register<CarWhiskers, Behaviour>("CarWhiskers");
    ClassRegistry::Register<Bus, Behaviour>("Bus");
    ClassRegistry::Register<AIVehicle, Behaviour>("AIVehicle");
    ClassRegistry::Register<BusEvents, Behaviour>("BusEvents");
    ClassRegistry::Register<CarBody, Behaviour>("CarBody");
    ClassRegistry::Register<BusSounds, Behaviour>("BusSounds");
    ClassRegistry::Register<BusNitro, Behaviour>("BusNitro");
    ClassRegistry::Register<BusBlinker, Behaviour>("BusBlinker");
    ClassRegistry::Register<BusBrakeLight, Behaviour>("BusBrakeLight");
    ClassRegistry::Register<BusGraphic, Behaviour>("BusGraphic");
    ClassRegistry::Register<PollenParticles, Behaviour>("PollenParticles");
    ClassRegistry::Register<ExhaustFumes, Behaviour>("ExhaustFumes");
    ClassRegistry::Register<Seat, Behaviour>("Seat");
    ClassRegistry::Register<SeatingCamera, Behaviour>("SeatingCamera");
    ClassRegistry::Register<SeatingGameWaitingSpot, Behaviour>("SeatingGameWaitingSpot");
    ClassRegistry::Register<TexturePlane, Behaviour>("TexturePlane");
    static bool resetsAdded = false;
    // Without the flag a repeated call would add the callback again and the resets would be
    // registered twice.
    if (!resetsAdded) {
        resetsAdded = true;
        // The callback captures nothing and calls static functions, so it does not depend on an
        // object being alive. A class here that gains a ResetClassState needs a line in it.
        engine::ResetRegistry::Add([] {
            Bus::ResetClassState();
            AIVehicle::ResetClassState();
            BusNitro::ResetClassState();
            Seat::ResetClassState();
            SeatingCamera::ResetClassState();
        });
    }
}
