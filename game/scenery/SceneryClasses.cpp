/*
 * Enters the scenery components in the engine's class registry, each under a string equal to its
 * class name and with Behaviour as its base.
 */
#include "game/scenery/SceneryClasses.h"

#include "engine/core/ClassRegistry.h"
#include "game/scenery/Bird.h"
#include "game/scenery/BirdsSound.h"
#include "game/scenery/BridgeMarker.h"
#include "game/scenery/BridgeLines.h"
#include "game/scenery/RainbowLight.h"
#include "game/scenery/ScrollingTexture.h"
#include "game/scenery/ParticleSystemHider.h"
#include "game/scenery/PersistentSound.h"
#include "game/scenery/BusEyes.h"
#include "game/scenery/BusFace.h"
#include "game/scenery/TovikHand.h"

void RegisterSceneryClasses() {
    using engine::Behaviour;
    using engine::ClassRegistry;
    // Type and string are given separately, so renaming a class does not change its registered
    // name. A new scenery component needs its header included above and a line of its own here.
    ClassRegistry::Register<BusFace, Behaviour>("BusFace");
    ClassRegistry::Register<BusEyes, Behaviour>("BusEyes");
    ClassRegistry::Register<TovikHand, Behaviour>("TovikHand");
    ClassRegistry::Register<Bird, Behaviour>("Bird");
    ClassRegistry::Register<BirdsSound, Behaviour>("BirdsSound");
    ClassRegistry::Register<BridgeMarker, Behaviour>("BridgeMarker");
    ClassRegistry::Register<BridgeLines, Behaviour>("BridgeLines");
    ClassRegistry::Register<RainbowLight, Behaviour>("RainbowLight");
    ClassRegistry::Register<ScrollingTexture, Behaviour>("ScrollingTexture");
    ClassRegistry::Register<ParticleSystemHider, Behaviour>("ParticleSystemHider");
    ClassRegistry::Register<PersistentSound, Behaviour>("PersistentSound");
}
