/*
 * Runs the start-up scene in stages: platform steps, intro, loading of the next scene, then
 * release, which fades the background and unloads this scene. Awake claims the class-wide instance
 * and Start begins the steps; later stages follow through events and coroutines. After loading,
 * the starter stays until Release is called. The load operation is shared, so that unloading can
 * wait for it.
 */
#include "framework/starter/TovStarter.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "framework/starter/TovStarterLogHelper.h"

namespace Tov::Starter2 {

using engine::SceneManager;

engine::Ref<TovStarter>& TovStarter::instance() {
    static engine::Ref<TovStarter> current;
    return current;
}

TovStarter::ReleaseCompleteEvent& TovStarter::OnReleaseComplete() {
    static ReleaseCompleteEvent event;
    return event;
}

// Clears what outlives a starter object: the reference to it, the release listeners and the static
// scene handler.
void TovStarter::ResetClassState() {
    instance() = nullptr;
    OnReleaseComplete().Clear();
    SceneManager::sceneUnloaded().Remove(&TovStarter::OnSceneUnloaded);
}

void TovStarter::describe(engine::ClassBuilder<TovStarter>& b) {
    b.Handler("Release", &TovStarter::Release);
}

bool TovStarter::IsPresent() {
    return static_cast<bool>(instance());
}

TovStarter* TovStarter::Instance() {
    return instance().Get();
}

void TovStarter::Awake() {
    // The first starter keeps the instance. The flag stops this one's Start, which may still run
    // after Quit, from beginning a second intro.
    if (instance() && instance().Get() != this) {
        duplicate_ = true;
        TovStarterLogHelper::LogError("More than one TovStarter instance detected. Quitting.");
        engine::Application::Quit();
        return;
    }
    TovStarterLogHelper::Log("Initializing.");
    instance() = this;
    // The event system has to survive the unloading of this scene, so that input still works in
    // the next one.
    if (eventSystem)
        engine::DontDestroyOnLoad(eventSystem->gameObject());
    state = TovStarterState::Busy;
    if (!player) {
        TovStarterLogHelper::LogError("The starter has no intro player.");
        return;
    }
    player->Initialize();
    player->OnComplete.Add(this, &TovStarter::OnPlayerComplete);
}

void TovStarter::Start() {
    if (duplicate_)
        return;
    TovStarterLogHelper::Log("Starting build platform steps.");
    if (!buildPlatformSteps) {
        TovStarterLogHelper::LogError("The starter has no platform start-up steps.");
        OnPostSteps();
        return;
    }
    // Subscribed before Initialize, because steps that finish inside that call would otherwise
    // report to nobody.
    buildPlatformSteps->OnProcessBuildPlatformPostSteps.Add(this, &TovStarter::OnPostSteps);
    buildPlatformSteps->Initialize();
}

void TovStarter::OnPostSteps() {
    TovStarterLogHelper::Log("Playing.");
    if (player)
        player->Play();
    else
        OnPlayerComplete();
}

void TovStarter::OnPlayerComplete() {
    // Switched off before the next scene, which may bring a listener of its own, is loaded beside
    // this one.
    if (audioListener)
        audioListener->SetEnabled(false);
    StartCoroutine(LoadRoutine());
}

engine::Routine TovStarter::LoadRoutine() {
    TovStarterLogHelper::Log("Loading the next scene.");
    const engine::Scene self = SceneManager::GetSceneByName(SceneName);
    const int next = self.IsValid() ? self.buildIndex() + 1 : -1;
    // In a build of two scenes, a starter at index 0 gives 1, which is loaded; at index 1 it gives
    // 2 and is refused. A scene that is not found gives -1 and fails the lower bound.
    if (next <= 0 || next >= SceneManager::sceneCountInBuildSettings()) {
        // Nothing would ever release the starter: say so instead of waiting silently.
        TovStarterLogHelper::LogError("No scene follows \"" + std::string(SceneName) + "\" in the build.");
        state = TovStarterState::Idle;
        co_return;
    }
    // An additive load keeps this scene, and with it this coroutine and the background, until the
    // release.
    loadOperation_ = SceneManager::LoadSceneAsync(next, engine::LoadSceneMode::Additive);
    if (!loadOperation_) {
        TovStarterLogHelper::LogError("The next scene could not be loaded.");
        state = TovStarterState::Idle;
        co_return;
    }
    while (!loadOperation_->isDone()) co_await engine::NextFrame{};
    state = TovStarterState::Idle;
    TovStarterLogHelper::Log("Loading completed. Waiting to be released.");
}

void TovStarter::Release() {
    // Nothing here clears the flag again, so a second call only logs and cannot start another fade
    // or unload.
    if (isReleasePending) {
        TovStarterLogHelper::Log("Release is already pending.");
        return;
    }
    TovStarterLogHelper::Log("Trying to release.");
    isReleasePending = true;
    StartCoroutine(ReleaseRoutine());
}

engine::Routine TovStarter::ReleaseRoutine() {
    // This waits one frame at most, not for the end of a load; UnloadRoutine does that wait.
    if (state != TovStarterState::Idle)
        co_await engine::NextFrame{};
    TovStarterLogHelper::Log("Releasing.");
    state = TovStarterState::Releasing;
    if (backgroundFader) {
        // The fade ends later, when the starter may be gone, so the callback checks a reference
        // instead of using this.
        engine::Ref<TovStarter> self(this);
        backgroundFader->FadeOut(BackgroundFadeDuration, [self] {
            if (self)
                self->OnBackgroundFadedOut();
        });
    } else {
        TovStarterLogHelper::LogError("The starter has no background to fade out.");
        OnBackgroundFadedOut();
    }
    if (!OnReleaseStart.Empty())
        OnReleaseStart.Raise();
}

void TovStarter::OnBackgroundFadedOut() {
    TovStarterLogHelper::Log("Background fade out complete.");
    // A static handler: the starter itself is gone by the time its scene reports unloaded.
    SceneManager::sceneUnloaded().Remove(&TovStarter::OnSceneUnloaded);
    // Removed and then added, so that the handler is registered once even if it was there already.
    SceneManager::sceneUnloaded().Add(&TovStarter::OnSceneUnloaded);
    StartCoroutine(UnloadRoutine());
}

engine::Routine TovStarter::UnloadRoutine() {
    // Unloading while the next scene is still being loaded would lose that load's
    // completion with this object: let it finish first.
    while (loadOperation_ && !loadOperation_->isDone()) co_await engine::NextFrame{};
    // If the unload does not start, no report will come for this scene, so the handler is taken
    // back and OnReleaseComplete stays unraised.
    if (!SceneManager::UnloadSceneAsync(SceneName)) {
        TovStarterLogHelper::LogError("The starter scene could not be unloaded.");
        SceneManager::sceneUnloaded().Remove(&TovStarter::OnSceneUnloaded);
    }
}

void TovStarter::OnSceneUnloaded(engine::Scene scene) {
    // The event reports other scenes too; the handler stays registered until the starter's own
    // scene is named.
    if (scene.name() != SceneName)
        return;
    SceneManager::sceneUnloaded().Remove(&TovStarter::OnSceneUnloaded);
    TovStarterLogHelper::Log("Release complete.");
    ReleaseCompleteEvent& complete = OnReleaseComplete();
    if (!complete.Empty()) {
        // The listeners are class-wide and would outlive this release, so they are dropped once
        // they have been called.
        complete.Raise();
        complete.Clear();
    }
}

void TovStarter::OnDestroy() {
    // A duplicate that is destroyed must not clear the reference to the first starter.
    if (instance().Get() == this)
        instance() = nullptr;
}

}  // namespace Tov::Starter2
