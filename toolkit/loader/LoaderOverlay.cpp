/*
 * Runs a scene change as a chain of callbacks and one polling routine. RequestLoad stores the
 * target in class-wide state and adds the overlay scene; Start finds the overlay's children, plays
 * the clip and starts StateRoutine. From there OnAnimatedIn, StartAnimationIn and
 * EmptySceneRoutine lead to the empty scene, and Pass takes over, moving the state on as loads
 * end, until BeginAnimatingOut lets the clip run on to OnAnimatedOut. Three flags keep each
 * callback to one run, since a callback can come from the clip or the tween and also from this
 * code directly.
 */
#include "toolkit/loader/LoaderOverlay.h"

#include "engine/animation/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/sprite2d/Sprite.h"
#include "engine/tween/Tween.h"
#include "toolkit/AnimationHelper.h"
#include "toolkit/TweenParams.h"
#include "toolkit/audio/MusicManager.h"

using engine::Debug;
using engine::GameObject;
using engine::Ref;
using engine::Routine;
using engine::SceneManager;

// Clip events and the pop-in tween find these methods by name, so the strings must match those
// used in the clip and in pop.onComplete.
void LoaderOverlay::describe(engine::ClassBuilder<LoaderOverlay>& b) {
    b.Handler("OnAnimatedIn", &LoaderOverlay::OnAnimatedIn);
    b.Handler("StartAnimationIn", &LoaderOverlay::StartAnimationIn);
    b.Handler("OnAnimatedOut", &LoaderOverlay::OnAnimatedOut);
    b.Handler("LoadNextLevel", &LoaderOverlay::LoadNextLevel);
}

bool LoaderOverlay::RequestLoad(ClassWide& classWide, const std::string& sceneName, const char* className) {
    classWide.nextScene = sceneName;
    bool inBuild = false;
    for (int i = 0; i < SceneManager::sceneCountInBuildSettings() && !inBuild; ++i)
        inBuild = SceneManager::NameOfBuildIndex(i) == OverlaySceneName;
    if (!inBuild) {
        // Nothing would ever clear the flag, and every later change would be refused.
        Debug::LogError(std::string(className) + ": the build has no overlay scene \"" + OverlaySceneName +
                        "\"; cannot load " + sceneName);
        return false;
    }
    classWide.loading = true;
    // Additive, so the current scene stays visible behind the overlay while it animates in.
    SceneManager::LoadScene(OverlaySceneName, engine::LoadSceneMode::Additive);
    return true;
}

void LoaderOverlay::Start() {
    Debug::Log("Start loader");
    if (classWide_.nextScene.empty()) {
        // Opened on its own (busgame --scene loader): there is nothing to change to.
        Debug::Log(TypeName() + ": no target scene; the loader runs on the way to a scene named by " +
                   TypeName() + ".LoadScene(name)");
        return;
    }
    engine::Transform* t = transform();
    auto child = [&](const char* name) -> GameObject* {
        engine::Transform* c = t->Find(name);
        if (!c)
            Debug::LogError(TypeName() + ": the overlay has no child \"" + name + "\"");
        return c ? c->gameObject() : nullptr;
    };
    GameObject* busCamObject = child("buscamera");
    _busCam = busCamObject ? busCamObject->GetComponent<engine::Camera>() : nullptr;
    _logo = child("Sprite");
    _background = child("whitebackground");
    if (busCamObject)
        busCamObject->SetActive(false);
    if (_logo)
        _logo->SetActive(false);
    DispatchMessage("OnStartLoadSequence");
    // The overlay has to outlive the loads of the empty and the target scene, or its routines
    // would go with the old scene.
    engine::DontDestroyOnLoad(gameObject());
    state = State::AnimatingIn;
    isNextSceneLoaded = false;
    if (auto* animation = GetComponent<engine::Animation>(); animation && animation->clip()) {
        const std::string& clip = animation->clip()->name();
        animation->Rewind(clip);
        animation->Play(clip);
        // Applies the clip's first pose now instead of at the next animation update.
        animation->Sample();
    }
    inSince_ = engine::Time::time();
    StartCoroutine(StateRoutine());
}

void LoaderOverlay::OnAnimatedIn() {
    // Once per change: a late clip event after the time-out must not pop in again.
    if (animatedIn_)
        return;
    animatedIn_ = true;
    // Speed 0 holds the clip at this event; BeginAnimatingOut sets it back to 1, so a single clip
    // carries both the way in and the way out.
    ResumeClip(0.0f);
    if (checkLogo_ && !_logo)
        return;
    if (!_logo) {
        Debug::LogError(TypeName() + ": no logo to pop in; going on without it");
        StartAnimationIn();
        return;
    }
    _logo->SetActive(true);
    TweenParams pop;
    pop.scale = engine::Vector3(0.0f);
    pop.time = PopInDuration;
    pop.easeType = engine::EaseType::linear;
    pop.onComplete = "StartAnimationIn";
    pop.onCompleteTarget = gameObject();
    // The logo grows from nothing to its own scale in 0.25 s, and the tween's completion then
    // calls StartAnimationIn on this object.
    engine::Tween::ScaleFrom(_logo.Get(), pop.ToHash());
}

void LoaderOverlay::StartAnimationIn() {
    if (poppedIn_)
        return;
    poppedIn_ = true;
    MusicManager::StartMusicFor(classWide_.nextScene);
    StartCoroutine(EmptySceneRoutine());
}

Routine LoaderOverlay::EmptySceneRoutine() {
    // The state changes in the same step as the load request, so Pass cannot meet LoadingEmpty
    // before the empty scene was asked for and take it for finished.
    co_await engine::NextFrame{};
    SceneManager::LoadScene(EmptySceneName);
    state = State::LoadingEmpty;
}

void LoaderOverlay::OnAnimatedOut() {
    if (animatedOut_)
        return;
    if (state != State::AnimatingOut) {
        // A clip that runs past its missing in-event would end the change before the
        // target scene is there and report it done.
        Debug::LogError(TypeName() + ": OnAnimatedOut before the out-animation; ignored");
        return;
    }
    animatedOut_ = true;
    // Cleared before the message goes out, so its listeners already see the change as finished.
    classWide_.loading = false;
    DispatchMessage("OnLoadAnimationComplete");
    engine::Destroy(gameObject());
}

Routine LoaderOverlay::StateRoutine() {
    while (true) {
        // A true result makes the next look come two frames later, a false one a frame later. The
        // loop has no exit of its own.
        const bool extraFrame = Pass();
        co_await engine::NextFrame{};
        if (extraFrame)
            co_await engine::NextFrame{};
    }
}

// One step at most per call: LoadingEmpty, LoadingScene, LoadingOverlay, LoadingAtlases,
// AnimatingOut. The first three hold as long as the scene manager reports a load; the two
// animating states are left by callbacks or BeginAnimatingOut, not from here.
bool LoaderOverlay::Pass() {
    CheckClipEvents();
    const bool sceneLoading = SceneManager::isLoadingScene();
    switch (state) {
        case State::LoadingEmpty:
            if (sceneLoading)
                return true;
            if (!isNextSceneLoaded) {
                SceneManager::LoadScene(classWide_.nextScene);
                state = State::LoadingScene;
                isNextSceneLoaded = true;
            }
            return false;
        case State::LoadingScene:
            if (sceneLoading)
                return true;
            state = State::LoadingOverlay;
            // Listeners may request further scenes here; the LoadingOverlay step then waits for
            // those loads, after an extra frame.
            DispatchMessage("OnLoadAdditionalScenes");
            return true;
        case State::LoadingOverlay:
            if (sceneLoading)
                return true;
            state = State::LoadingAtlases;
            return true;
        case State::LoadingAtlases: {
            // The first look only finds out whether the new scene has an atlas loader. With none
            // there is nothing to wait for, and the overlay leaves without the fades.
            if (!atlasLoader) {
                atlasLoader = engine::FindObjectOfType<AtlasTextureLoader>();
                if (!atlasLoader)
                    BeginAnimatingOut(false);
                return false;
            }
            // A single unfinished loader holds back the whole change, not just the one found
            // above.
            for (AtlasTextureLoader* loader : engine::FindObjectsOfType<AtlasTextureLoader>())
                if (!loader->isDoneLoading())
                    return true;
            BeginAnimatingOut(true);
            return true;
        }
        case State::AnimatingIn:
        case State::AnimatingOut:
            return false;
    }
    return false;
}

void LoaderOverlay::BeginAnimatingOut(bool fade) {
    state = State::AnimatingOut;
    // Starts the time allowed for OnAnimatedOut, which CheckClipEvents compares with
    // EventDeadline.
    outSince_ = engine::Time::time();
    if (fade) {
        StartCoroutine(FadeRoutine(_logo, "fade start"));
        StartCoroutine(FadeRoutine(_background, "fade background start"));
    }
    ResumeClip(1.0f);
    DispatchMessage("OnLoadSequenceComplete");
}

void LoaderOverlay::ResumeClip(float speed) {
    if (auto* animation = GetComponent<engine::Animation>())
        AnimationHelper::SetPlaySpeed(animation, speed);
}

float LoaderOverlay::EventDeadline() const {
    auto* animation = GetComponent<engine::Animation>();
    const float length = animation && animation->clip() ? animation->clip()->length() : 0.0f;
    // A clip of 2 s gives 10 + 2 = 12 s; without a clip the limit is 10 s.
    return ClipEventTimeout + length;
}

// Runs at the start of every Pass, whatever the state. An overdue event is replaced by calling its
// handler directly, so the change goes on along the same path as with the event.
void LoaderOverlay::CheckClipEvents() {
    const float now = engine::Time::time();
    if (!animatedIn_ && now - inSince_ > EventDeadline()) {
        Debug::LogError(TypeName() + ": the overlay clip sent no OnAnimatedIn within " +
                        std::to_string(EventDeadline()) + " s; going on without it");
        OnAnimatedIn();
    }
    if (state == State::AnimatingOut && !animatedOut_ && now - outSince_ > EventDeadline()) {
        Debug::LogError(TypeName() + ": the overlay clip sent no OnAnimatedOut within " +
                        std::to_string(EventDeadline()) + " s; finishing the load without it");
        OnAnimatedOut();
    }
}

Routine LoaderOverlay::FadeRoutine(Ref<GameObject> target, std::string line) {
    Debug::Log(line);
    Ref<engine::Sprite> sprite(target ? target->GetComponentInChildren<engine::Sprite>(true) : nullptr);
    float elapsed = 0;
    while (true) {
        elapsed += engine::Time::deltaTime();
        // Alpha follows elapsed time: 0.15 s of 0.3 s gives a factor of 0.5 and alpha 0.5. The
        // sprite's own tint is replaced by white, and the reference is tested each frame because
        // the sprite may go away meanwhile.
        if (sprite)
            sprite->SetColor(engine::Color::Lerp(engine::Color(1, 1, 1, 1), engine::Color(1, 1, 1, 0),
                                                 elapsed / FadeDuration));
        co_await engine::NextFrame{};
    }
}

void LoaderOverlay::LoadNextLevel() {
    StartCoroutine(LoadNextLevelRoutine());
}

Routine LoaderOverlay::LoadNextLevelRoutine() {
    std::shared_ptr<engine::AsyncOperation> op = SceneManager::LoadSceneAsync(classWide_.nextScene);
    // Without an operation the state stays as it was.
    if (!op)
        co_return;
    op->allowSceneActivation = false;
    // While activation is held back, a progress of 0.9 already counts as ready; waiting for isDone
    // alone could go on for ever.
    co_await engine::Until{[op] { return op->isDone() || op->progress() >= 0.9f; }};
    op->allowSceneActivation = true;
    state = State::LoadingScene;
}
