/*
 * Runs the registration functions of the game and minigame folders one after another, so that a
 * single call fills the class registry. The sequence of the calls matters: a folder whose classes
 * derive from another folder's class must be called after that folder. A new folder needs its
 * include above and its call at a place that keeps this order.
 */
#include "game/GameClasses.h"

#include "engine/core/ClassRegistry.h"
#include "game/controls/ControlClasses.h"
#include "game/flow/FlowClasses.h"
#include "game/passengers/PassengerClasses.h"
#include "game/road/RoadClasses.h"
#include "game/scenery/SceneryClasses.h"
#include "game/situations/SituationClasses.h"
#include "game/tools/ToolsClasses.h"
#include "game/vehicles/VehicleClasses.h"
#include "minigames/engine/EngineClasses.h"
#include "minigames/buspainting/BusPaintingClasses.h"
#include "minigames/painting/PaintingClasses.h"
#include "minigames/refuelling/RefuellingClasses.h"
#include "minigames/tyre/TyreClasses.h"
#include "minigames/washing/WashingClasses.h"

// Each folder adds its classes here, bases before derived classes.
void RegisterGameClasses() {
    RegisterFlowClasses();
    RegisterRoadClasses();
    RegisterSituationClasses();
    RegisterControlClasses();
    RegisterVehicleClasses();
    RegisterSceneryClasses();
    RegisterToolsClasses();
    RegisterPaintingClasses();
    RegisterPassengerClasses();
    RegisterWashingClasses();
    RegisterRefuellingClasses();
    RegisterTyreClasses();
    RegisterEngineClasses();
    RegisterBusPaintingClasses();
}
