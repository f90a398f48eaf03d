/*
 * Relays menu milestones through static events, raised only while an instance holds the active
 * flag. Awake claims that role, and the holder's OnDestroy gives it up and drops the subscribers.
 */
#include "game/flow/IntroSceneMessenger.h"

#include "engine/core/GameObject.h"

engine::Event<> IntroSceneMessenger::OnReachedIntroScene;
engine::Event<> IntroSceneMessenger::OnFrameworkLoaded;
engine::Event<> IntroSceneMessenger::OnStartingGame;

namespace {

engine::Ref<IntroSceneMessenger> _instance;
bool _isActive = false;

}  // namespace

void IntroSceneMessenger::Awake() {
    // A messenger already being destroyed does not count, so a new one can take over before the
    // old one's OnDestroy has run.
    if (IntroSceneMessenger* live = _instance.Get(); live && live != this && !live->IsDestroying()) {
        engine::Destroy(gameObject());
        return;
    }
    _instance = this;
    _isActive = true;
}

void IntroSceneMessenger::OnDestroy() {
    // A rejected duplicate or a replaced messenger must not clear the current holder's subscribers
    // or flag.
    if (_instance.Get() != this)
        return;
    CleanUp();
    _instance = nullptr;
    _isActive = false;
}

void IntroSceneMessenger::ReachedIntroScene() {
    if (_isActive)
        OnReachedIntroScene.Raise();
}

void IntroSceneMessenger::StartingGame() {
    if (_isActive)
        OnStartingGame.Raise();
}

void IntroSceneMessenger::FrameworksAreLoaded() {
    if (_isActive)
        OnFrameworkLoaded.Raise();
}

void IntroSceneMessenger::CleanUp() {
    OnReachedIntroScene.Clear();
    OnFrameworkLoaded.Clear();
    OnStartingGame.Clear();
}

bool IntroSceneMessenger::IsActive() {
    return _isActive;
}

void IntroSceneMessenger::ResetClassState() {
    CleanUp();
    _instance = nullptr;
    _isActive = false;
}
