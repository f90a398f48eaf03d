/*
 * Ties each refuelling class to a text name and to its base class in the engine's class registry.
 * It is one flat list, so a new component of this minigame gets its line here.
 */
#include "minigames/refuelling/RefuellingClasses.h"

#include "engine/core/ClassRegistry.h"
#include "minigames/refuelling/Bubble.h"
#include "minigames/refuelling/EmptyBus.h"
#include "minigames/refuelling/GasButton.h"
#include "minigames/refuelling/GasPump.h"
#include "minigames/refuelling/LevelBar.h"
#include "minigames/refuelling/Minigame5Game.h"
#include "minigames/refuelling/Pipe.h"
#include "minigames/refuelling/WindMill.h"

void RegisterRefuellingClasses() {
    using engine::Behaviour;
    using engine::ClassRegistry;
    // The second type argument repeats the base class from the class's own header; if that base
    // changes, change it here as well.
    ClassRegistry::Register<Minigame5Game, Behaviour>("Minigame5Game");
    ClassRegistry::Register<EmptyBus, DispatchingBehaviour>("EmptyBus");
    ClassRegistry::Register<GasPump, DispatchingBehaviour>("GasPump");
    ClassRegistry::Register<GasButton, DispatchingBehaviour>("GasButton");
    ClassRegistry::Register<Pipe, DispatchingBehaviour>("Pipe");
    ClassRegistry::Register<LevelBar, DispatchingBehaviour>("LevelBar");
    ClassRegistry::Register<WindMill, Behaviour>("WindMill");
    ClassRegistry::Register<Bubble, DispatchingBehaviour>("Bubble");
}
