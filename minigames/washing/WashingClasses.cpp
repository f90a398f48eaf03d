/*
 * Enters the washing scene's classes in the engine's registry, pairing each with its direct base
 * and a text name. A class added to the scene needs a line here whose base matches its C++
 * declaration and whose name matches the one used to look it up.
 */
#include "minigames/washing/WashingClasses.h"

#include "engine/core/ClassRegistry.h"
#include "minigames/washing/Brush.h"
#include "minigames/washing/BrushController.h"
#include "minigames/washing/BrushesManager.h"
#include "minigames/washing/BubbleManager.h"
#include "minigames/washing/Bubbles.h"
#include "minigames/washing/DirtyBus.h"
#include "minigames/washing/Junk.h"
#include "minigames/washing/JunksManager.h"
#include "minigames/washing/Minigame4Main.h"
#include "minigames/washing/ObjectThrower.h"
#include "minigames/washing/Splasher.h"
#include "minigames/washing/SplashersManager.h"
#include "minigames/washing/Spounge.h"
#include "minigames/washing/StepStateDispatcher.h"
#include "minigames/washing/Trashbin.h"

void RegisterWashingClasses() {
    using engine::Behaviour;
    using engine::ClassRegistry;
    // Registered ahead of the four step managers that name it as their base. SplashersManager
    // invokes MoveToNextStep by name, yet its own describe does not list it; that handler is
    // described on this base.
    ClassRegistry::Register<StepStateDispatcher, DispatchingBehaviour>("StepStateDispatcher");
    ClassRegistry::Register<JunksManager, StepStateDispatcher>("JunksManager");
    ClassRegistry::Register<BubbleManager, StepStateDispatcher>("BubbleManager");
    ClassRegistry::Register<SplashersManager, StepStateDispatcher>("SplashersManager");
    ClassRegistry::Register<BrushesManager, StepStateDispatcher>("BrushesManager");
    // From here on the classes derive from Behaviour, or from DispatchingBehaviour where they send
    // messages to listeners.
    ClassRegistry::Register<Minigame4Main, Behaviour>("Minigame4Main");
    ClassRegistry::Register<DirtyBus, Behaviour>("DirtyBus");
    ClassRegistry::Register<Junk, DispatchingBehaviour>("Junk");
    ClassRegistry::Register<ObjectThrower, Behaviour>("ObjectThrower");
    ClassRegistry::Register<Trashbin, Behaviour>("Trashbin");
    ClassRegistry::Register<Spounge, DispatchingBehaviour>("Spounge");
    ClassRegistry::Register<Bubbles, DispatchingBehaviour>("Bubbles");
    ClassRegistry::Register<Splasher, DispatchingBehaviour>("Splasher");
    ClassRegistry::Register<BrushController, DispatchingBehaviour>("BrushController");
    ClassRegistry::Register<Brush, DispatchingBehaviour>("Brush");
}
