/*
 * Puts the tyre repair classes into the class registry under their names, each with its base: the
 * controller is a plain Behaviour, the parts that send messages are DispatchingBehaviours.
 */
#include "minigames/tyre/TyreClasses.h"

#include "engine/core/ClassRegistry.h"
#include "minigames/tyre/Bandage.h"
#include "minigames/tyre/FlatTire.h"
#include "minigames/tyre/Minigame2Game.h"
#include "minigames/tyre/Pump.h"

void RegisterTyreClasses() {
    using engine::Behaviour;
    using engine::ClassRegistry;
    ClassRegistry::Register<Minigame2Game, Behaviour>("Minigame2Game");
    ClassRegistry::Register<Bandage, DispatchingBehaviour>("Bandage");
    ClassRegistry::Register<FlatTire, DispatchingBehaviour>("FlatTire");
    ClassRegistry::Register<Pump, DispatchingBehaviour>("Pump");
}
