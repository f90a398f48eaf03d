/*
 * Registers the engine minigame's four behaviours under their class names, each with its base;
 * EnginePart names DispatchingBehaviour, which is why the toolkit's classes come first.
 */
#include "minigames/engine/EngineClasses.h"

#include "engine/core/ClassRegistry.h"
#include "minigames/engine/BusTrunk.h"
#include "minigames/engine/EnginePart.h"
#include "minigames/engine/EnginePlaceholder.h"
#include "minigames/engine/Minigame3Game.h"

void RegisterEngineClasses() {
    using engine::Behaviour;
    using engine::ClassRegistry;
    ClassRegistry::Register<Minigame3Game, Behaviour>("Minigame3Game");
    ClassRegistry::Register<EnginePart, DispatchingBehaviour>("EnginePart");
    ClassRegistry::Register<EnginePlaceholder, Behaviour>("EnginePlaceholder");
    ClassRegistry::Register<BusTrunk, Behaviour>("BusTrunk");
}
