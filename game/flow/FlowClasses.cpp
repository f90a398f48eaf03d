/*
 * Enters the scene-flow behaviours in the engine's class registry and hooks the resets of
 * class-wide state into the reset registry. The registrations run on each call, while the reset
 * hook is added on the first call only. When the hook runs, it puts static state such as the
 * steering mode and the save store back to its starting values.
 */
#include "game/flow/FlowClasses.h"

#include "engine/core/ClassRegistry.h"
#include "game/flow/CsVelobarConnector.h"
#include "engine/core/World.h"
#include "game/flow/BackButton.h"
#include "game/flow/DrivingGame.h"
#include "game/flow/DrivingGameBackButton.h"
#include "game/flow/GamePlaytimeTracker.h"
#include "game/flow/IntroSceneMessenger.h"
#include "game/flow/MinigameTestButton.h"
#include "game/flow/PersistentData.h"
#include "game/flow/SaveGame.h"
#include "game/flow/TovFrameworkHandler.h"
#include "game/flow/SplashAnimals.h"
#include "game/flow/SplashBackButton.h"
#include "game/flow/SplashBus.h"
#include "game/flow/SplashUI.h"
#include "game/flow/StartButton.h"
#include "game/flow/Tovik.h"
#include "game/flow/TovikBusLoader.h"

void RegisterFlowClasses() {
    // The second template argument is the class's base, as with DrivingGame, which derives from
    // engine::Behaviour.
    engine::ClassRegistry::Register<TovikBusLoader, DispatchingBehaviour>("TovikBusLoader");
    engine::ClassRegistry::Register<DrivingGame, engine::Behaviour>("DrivingGame");
    engine::ClassRegistry::Register<BackButton, engine::Behaviour>("BackButton");
    engine::ClassRegistry::Register<DrivingGameBackButton, engine::Behaviour>("DrivingGameBackButton");
    engine::ClassRegistry::Register<MinigameTestButton, engine::Behaviour>("MinigameTestButton");
    engine::ClassRegistry::Register<TovFrameworkHandler, engine::Behaviour>("TovFrameworkHandler");
    engine::ClassRegistry::Register<IntroSceneMessenger, engine::Behaviour>("IntroSceneMessenger");
    engine::ClassRegistry::Register<GamePlaytimeTracker, engine::Behaviour>("GamePlaytimeTracker");
    engine::ClassRegistry::Register<SplashBus, DispatchingBehaviour>("SplashBus");
    engine::ClassRegistry::Register<SplashUI, DispatchingBehaviour>("SplashUI");
    engine::ClassRegistry::Register<Tovik, DispatchingBehaviour>("Tovik");
    engine::ClassRegistry::Register<SplashAnimals, engine::Behaviour>("SplashAnimals");
    engine::ClassRegistry::Register<StartButton, engine::Behaviour>("StartButton");
    engine::ClassRegistry::Register<SplashBackButton, engine::Behaviour>("SplashBackButton");
    // This flag outlives a world, so calling the function again does not add the hook a second
    // time; without it, two calls would make every reset run twice.
    static bool resetsAdded = false;
    if (!resetsAdded) {
        resetsAdded = true;
        // A new world is a new run of the process: the store starts empty too.
        engine::ResetRegistry::Add([] {
            TovikBusLoader::ResetClassState();
            // Static members survive the end of a world, so a class that gains some needs its own
            // line here, or the next world starts with leftovers.
            DrivingGame::ResetClassState();
            SaveGame::ResetClassState();
            // Drops the loaded switches, so the next Get reads the preferences again.
            PersistentData::ResetClassState();
            IntroSceneMessenger::ResetClassState();
            GamePlaytimeTracker::ResetClassState();
            CsVelobarConnector::ResetClassState();
        });
    }
}
