#include "game/scenery/SceneryClasses.h"

#include "engine/core/ClassRegistry.h"
#include "game/scenery/BusEyes.h"
#include "game/scenery/BusFace.h"
#include "game/scenery/TovikHand.h"

void RegisterSceneryClasses() {
    using engine::Behaviour;
    using engine::ClassRegistry;
    ClassRegistry::Register<BusFace, Behaviour>("BusFace");
    ClassRegistry::Register<BusEyes, Behaviour>("BusEyes");
    ClassRegistry::Register<TovikHand, Behaviour>("TovikHand");
}
