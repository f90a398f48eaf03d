#include "game/GameClasses.h"

#include "engine/core/ClassRegistry.h"
#include "game/controls/ControlClasses.h"
#include "game/flow/FlowClasses.h"
#include "game/road/RoadClasses.h"
#include "game/scenery/SceneryClasses.h"
#include "game/situations/SituationClasses.h"
#include "game/vehicles/VehicleClasses.h"
#include "minigames/buspainting/BusPaintingClasses.h"
#include "minigames/painting/PaintingClasses.h"

// Each folder adds its classes here, bases before derived classes.
void RegisterGameClasses() {
    RegisterFlowClasses();
    RegisterRoadClasses();
    RegisterSituationClasses();
    RegisterControlClasses();
    RegisterVehicleClasses();
    RegisterSceneryClasses();
    RegisterPaintingClasses();
    RegisterBusPaintingClasses();
}
