/*
 * Enters the road's component types in the class registry under fixed names, then adds one
 * function that clears the static state of those that keep some. The registrations run on each
 * call, while the reset is added on the first call alone.
 */
#include "game/road/RoadClasses.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/World.h"
#include "game/road/Building.h"
#include "game/road/BuildingPool.h"
#include "game/road/EntryMarker.h"
#include "game/road/Patch.h"
#include "game/road/PatchConnectionPiece.h"
#include "game/road/PatchTester.h"
#include "game/road/Placeholder.h"
#include "game/road/SpeedBump.h"
#include "game/road/SunBlocker.h"
#include "game/road/TunnelMarker.h"

void RegisterRoadClasses() {
    // The name is a string of its own, so renaming the C++ type leaves the registered name as it
    // was.
    engine::ClassRegistry::Register<Patch, engine::Behaviour>("Patch");
    engine::ClassRegistry::Register<EntryMarker, engine::Behaviour>("EntryMarker");
    engine::ClassRegistry::Register<SpeedBump, engine::Behaviour>("SpeedBump");
    engine::ClassRegistry::Register<TunnelMarker, engine::Behaviour>("TunnelMarker");
    engine::ClassRegistry::Register<Placeholder, engine::Behaviour>("Placeholder");
    engine::ClassRegistry::Register<SunBlocker, engine::Behaviour>("SunBlocker");
    engine::ClassRegistry::Register<Building, engine::Behaviour>("Building");
    engine::ClassRegistry::Register<BuildingPool, engine::Behaviour>("BuildingPool");
    engine::ClassRegistry::Register<PatchTester, engine::Behaviour>("PatchTester");
    engine::ClassRegistry::Register<DrivingGameTester, engine::Behaviour>("DrivingGameTester");
    engine::ClassRegistry::Register<PinSurface, engine::Behaviour>("PinSurface");
    engine::ClassRegistry::Register<PropSettings, engine::Behaviour>("PropSettings");
    engine::ClassRegistry::Register<PatchConnectionPiece, engine::Behaviour>("PatchConnectionPiece");
    engine::ClassRegistry::Register<PatchLoadMarker, engine::Behaviour>("PatchLoadMarker");
    // The flag lasts across calls; without it a second call would add the same reset again.
    static bool resetsAdded = false;
    if (!resetsAdded) {
        resetsAdded = true;
        // The function captures nothing and calls static methods, so it depends on no component
        // being alive. A road class that gains static state needs a line here, or its old
        // references, such as those in availablePieces, would outlast a reset.
        engine::ResetRegistry::Add([] {
            Patch::ResetClassState();
            EntryMarker::ResetClassState();
            TunnelMarker::ResetClassState();
            BuildingPool::ResetClassState();
            PatchConnectionPiece::ResetClassState();
        });
    }
}
