#pragma once
// The game's scene loader. Every scene change of the game goes through its static
// loads: each is dropped while a change runs, raises onLoad (whose handlers may still
// write SaveGame from the scene being left), sets the class-wide switches and hands
// the scene to the overlay (LoaderSplash). The component sits on the overlay's object:
// it adds "backbutton" over a minigame and passes the overlay's completion messages on.
#include <map>
#include <memory>
#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/flow/MinigameType.h"
#include "toolkit/DispatchingBehaviour.h"

namespace engine {
class AudioSource;
}

class TovikBusLoader : public DispatchingBehaviour {
public:
    // Handlers receive isDrivingGame: true when the driving scene is the target.
    using OnLoad = engine::Event<bool>;

    static constexpr const char* DrivingSceneName = "newdriving3";
    static constexpr const char* SplashSceneName = "SplashScreen";
    static constexpr const char* ParentsSceneName = "CsParentsPageLandscape";
    static constexpr const char* BackButtonSceneName = "backbutton";

    engine::Ref<engine::AudioSource> loadSound;

    static inline OnLoad onLoad;
    static inline bool loadHomeButton = false;
    // Built on the first LoadMinigame.
    static inline std::unique_ptr<std::map<MinigameType, std::string>> type2scene;

    // minigameBackUsed does not change what the load does.
    static void LoadDrivingGame(bool minigameBackUsed = false);
    // An unknown minigame value logs an error and loads nothing.
    static void LoadMinigame(MinigameType minigame);
    // Empties SaveGame's tables (the painted bus texture stays) and loads the menu.
    static void LoadSplash();
    static void LoadParentsScene();

    // The overlay's messages.
    void OnLoadAdditionalScenes();
    void OnLoadSequenceComplete();
    void OnLoadAnimationComplete();

    void Start() override;

    static void describe(engine::ClassBuilder<TovikBusLoader>& b);
    static void ResetClassState();
};
