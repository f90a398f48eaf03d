#pragma once
// The menu's one messenger: carries "the play button has appeared" and "a game is starting"
// to the framework bridge as class-wide events. Raising does nothing while no messenger lives.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class IntroSceneMessenger : public engine::Behaviour {
public:
    static engine::Event<> OnReachedIntroScene;
    static engine::Event<> OnFrameworkLoaded;
    static engine::Event<> OnStartingGame;

    static void ReachedIntroScene();
    static void StartingGame();
    static void FrameworksAreLoaded();
    static void CleanUp();
    static bool IsActive();

    void Awake() override;
    void OnDestroy() override;

    static void ResetClassState();
};
