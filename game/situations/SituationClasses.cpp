/*
 * Registers the situation behaviours with the engine's class registry under string names, then
 * adds one callback that resets the classes holding static state. The registrations run on every
 * call, while a local flag lets the callback in only once.
 */
#include "game/situations/SituationClasses.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/World.h"
#include "game/situations/BoatCrossing.h"
#include "game/situations/BusStop.h"
#include "game/situations/BusStopAnimalSpot.h"
#include "game/situations/BusStopCamera.h"
#include "game/situations/CarCrossing.h"
#include "game/situations/BusStopSign.h"
#include "game/situations/Depot.h"
#include "game/situations/DepotAnimal.h"
#include "game/situations/NewBusStopSign.h"
#include "game/situations/NormalStopSign.h"
#include "game/situations/ServiceBuilding.h"
#include "game/situations/ServiceBuildingSign.h"
#include "game/situations/StopSituation.h"
#include "game/situations/TrafficLight.h"
#include "game/situations/TrainCrossing.h"
#include "game/situations/ZebraCrossing.h"

void RegisterSituationClasses() {
    // The name is plain text, separate from the C++ type, so renaming a class does not change the
    // string it is registered under.
    engine::ClassRegistry::Register<StopSituation, engine::Behaviour>("StopSituation");
    engine::ClassRegistry::Register<BusStopCamera, engine::Behaviour>("BusStopCamera");
    engine::ClassRegistry::Register<TrafficLight, engine::Behaviour>("TrafficLight");
    engine::ClassRegistry::Register<TrafficLightBulb, engine::Behaviour>("TrafficLightBulb");
    engine::ClassRegistry::Register<CarCrossing, engine::Behaviour>("CarCrossing");
    engine::ClassRegistry::Register<TrainCrossing, engine::Behaviour>("TrainCrossing");
    engine::ClassRegistry::Register<TrainGate, engine::Behaviour>("TrainGate");
    engine::ClassRegistry::Register<BoatCrossing, engine::Behaviour>("BoatCrossing");
    engine::ClassRegistry::Register<DrawBridge, engine::Behaviour>("DrawBridge");
    engine::ClassRegistry::Register<ZebraCrossing, engine::Behaviour>("ZebraCrossing");
    engine::ClassRegistry::Register<ZebraAnimalSpot, engine::Behaviour>("ZebraAnimalSpot");
    engine::ClassRegistry::Register<ZebraSituationAnimal, engine::Behaviour>("ZebraSituationAnimal");
    engine::ClassRegistry::Register<BusStop, engine::Behaviour>("BusStop");
    engine::ClassRegistry::Register<BusStopAnimalSpot, engine::Behaviour>("BusStopAnimalSpot");
    engine::ClassRegistry::Register<ServiceBuilding, engine::Behaviour>("ServiceBuilding");
    engine::ClassRegistry::Register<Depot, engine::Behaviour>("Depot");
    engine::ClassRegistry::Register<ServiceBuildingSign, engine::Behaviour>("ServiceBuildingSign");
    engine::ClassRegistry::Register<DepotAnimal, engine::Behaviour>("DepotAnimal");
    engine::ClassRegistry::Register<BusStopSign, engine::Behaviour>("BusStopSign");
    engine::ClassRegistry::Register<NewBusStopSign, engine::Behaviour>("NewBusStopSign");
    engine::ClassRegistry::Register<NormalStopSign, engine::Behaviour>("NormalStopSign");
    // Static, so it outlasts the call: without it a second call would add the same reset callback
    // again.
    static bool resetsAdded = false;
    if (!resetsAdded) {
        resetsAdded = true;
        // The lambda captures nothing, so it can be kept and run long after this function has
        // returned. A class that gains static state needs its own line here.
        engine::ResetRegistry::Add([] {
            // Empties the class-wide events and the touched list, and clears anyWasReleasedBefore,
            // so the next Release picks the rear camera again.
            StopSituation::ResetClassState();
            BusStop::ResetClassState();
            // Drops the shared minigame bag, so a new one must be made before the next draw.
            ServiceBuilding::ResetClassState();
            Depot::ResetClassState();
        });
    }
}
