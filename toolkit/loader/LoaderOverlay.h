#pragma once
// The scene-change overlay, shared by LoaderSplash and its twin Loader: it animates in
// over the current scene, switches the music, empties the world through the scene
// "empty", loads the target scene, lets its listeners add scenes, waits for the new
// scene's atlas loaders and animates out. Its listeners hear "OnStartLoadSequence",
// "OnLoadAdditionalScenes", "OnLoadSequenceComplete" and "OnLoadAnimationComplete".
//
// The steps are driven by the overlay clip's two events (OnAnimatedIn, OnAnimatedOut),
// the logo's pop-in tween (StartAnimationIn) and a state routine resumed once per frame.
#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"
#include "toolkit/DispatchingBehaviour.h"
#include "toolkit/atlas/AtlasTextureLoader.h"
#include "toolkit/loader/LoaderState.h"

class LoaderOverlay : public DispatchingBehaviour {
public:
    using State = LoaderState;

    static constexpr const char* OverlaySceneName = "loader";
    static constexpr const char* EmptySceneName = "empty";
    static constexpr float PopInDuration = 0.25f;
    static constexpr float FadeDuration = 0.3f;
    // How long past the clip's length an awaited clip event may be late before the
    // overlay logs an error and goes on without it, so a broken clip cannot leave the
    // game loading for ever.
    static constexpr float ClipEventTimeout = 10.0f;

    State state = State::AnimatingIn;
    bool isNextSceneLoaded = false;
    engine::Ref<AtlasTextureLoader> atlasLoader;
    engine::Ref<engine::Camera> _busCam;
    engine::Ref<engine::GameObject> _logo;
    engine::Ref<engine::GameObject> _background;

    // Animation event where the in-animation ends.
    void OnAnimatedIn();
    // Completion of the logo's pop-in tween.
    void StartAnimationIn();
    // Animation event after the out-animation.
    void OnAnimatedOut();
    // An asynchronous load of the target, held until it is ready (unused by the steps).
    void LoadNextLevel();

    void Start() override;

    static void describe(engine::ClassBuilder<LoaderOverlay>& b);

protected:
    struct ClassWide {
        std::string nextScene;
        bool loading = false;
    };
    // checkLogo: before the pop-in, give up quietly when the logo is missing (the twin).
    LoaderOverlay(ClassWide& classWide, bool checkLogo) : classWide_(classWide), checkLogo_(checkLogo) {}
    // Stores the target and adds the overlay scene; false when the build has no overlay.
    static bool RequestLoad(ClassWide& classWide, const std::string& sceneName, const char* className);

private:
    engine::Routine StateRoutine();
    engine::Routine EmptySceneRoutine();
    engine::Routine FadeRoutine(engine::Ref<engine::GameObject> target, std::string line);
    engine::Routine LoadNextLevelRoutine();
    // One look at the state; returns whether one extra frame should pass before the next.
    bool Pass();
    void CheckClipEvents();
    void BeginAnimatingOut(bool fade);
    void ResumeClip(float speed);
    float EventDeadline() const;

    ClassWide& classWide_;
    bool checkLogo_;
    bool animatedIn_ = false;
    bool poppedIn_ = false;
    bool animatedOut_ = false;
    float inSince_ = 0;
    float outSince_ = 0;
};
