/*
 * Connects the framework's launch and settings events, and the menu's own moments, to the game's
 * volumes, preferences and teasers. Awake subscribes before it launches, so a launch that finishes
 * at once is still heard. The launch handler then copies both sound switches, and later changes
 * arrive one type at a time. The listening flag pairs StartListener with StopListener, so repeated
 * calls of either do nothing.
 */
#include "game/flow/TovFrameworkHandler.h"

#include "framework/core/TovBase.h"
#include "framework/settings/TovGameSettingsController.h"
#include "framework/testmode/TovBaseTestMode.h"
#include "game/flow/FrameworkModuleServices.h"
#include "game/flow/IntroSceneMessenger.h"
#include "game/flow/PersistentData.h"
#include "toolkit/audio/AudioVolumeControl.h"

using Tov::Base::TovBase;
using Tov::Base::GameSettings::TovGameSettingsController;
using Tov::Base::GameSettings::TovGameSettingsModuleType;

// Saves the preference and sets the global volume in one step, so what is stored and what is heard
// agree. The switch knows only full volume and silence.
void TovFrameworkHandler::SetSoundEnabled(bool on) {
    PersistentData& data = PersistentData::Get();
    data.soundEnabled = on;
    data.Save();
    AudioVolumeControl::SetSoundVolume(on ? 1.0f : 0.0f);
}

void TovFrameworkHandler::SetMusicEnabled(bool on) {
    PersistentData& data = PersistentData::Get();
    data.musicEnabled = on;
    data.Save();
    AudioVolumeControl::SetMusicVolume(on ? 1.0f : 0.0f);
}

void TovFrameworkHandler::Awake() {
    StartListener();
    TovBase::Instance()->LaunchUtilitiesAndModules();
}

void TovFrameworkHandler::OnDestroy() {
    StopListener();
}

void TovFrameworkHandler::StartListener() {
    if (listening)
        return;
    // Set before the subscriptions and tested above, so each handler is added once; a second entry
    // would run the teaser animation twice for one menu event.
    listening = true;
    IntroSceneMessenger::OnReachedIntroScene.Add(this, &TovFrameworkHandler::OnReachedIntroScene);
    IntroSceneMessenger::OnStartingGame.Add(this, &TovFrameworkHandler::OnStartingGame);
    TovBase* root = TovBase::Instance();
    subscribedRoot = root;
    root->OnUtilitiesAndModulesLaunched.Add(this, &TovFrameworkHandler::OnUtilitiesAndModulesLaunchedHandler);
    TovGameSettingsController::OnSettingsDataChangedWithType.Add(
        this, &TovFrameworkHandler::OnSettingsDataChangedWithTypeHandler);
    auto* testMode = Tov::Base::TestMode::TovBaseTestMode::Instance();
    subscribedTestMode = testMode;
    testMode->OnTestModeToggled.Add(this, &TovFrameworkHandler::OnTestModeToggledHandler);
}

void TovFrameworkHandler::StopListener() {
    if (!listening)
        return;
    listening = false;
    // These events are static and outlive the component, so an entry left behind would point at a
    // destroyed handler.
    IntroSceneMessenger::OnReachedIntroScene.RemoveAll(this);
    IntroSceneMessenger::OnStartingGame.RemoveAll(this);
    // Through the objects subscribed to: at the end of a run the root may already be gone,
    // and reading Instance here would build a new one.
    if (TovBase* root = subscribedRoot.Get())
        root->OnUtilitiesAndModulesLaunched.RemoveAll(this);
    TovGameSettingsController::OnSettingsDataChangedWithType.RemoveAll(this);
    if (auto* testMode = subscribedTestMode.Get())
        testMode->OnTestModeToggled.RemoveAll(this);
}

void TovFrameworkHandler::OnUtilitiesAndModulesLaunchedHandler() {
    FrameworkModuleServices::InitializeAds();
    // Both switches are read here, because the change handler below touches only the type it is
    // told about.
    SetSoundEnabled(TovGameSettingsController::GetModuleStatus(TovGameSettingsModuleType::SFX));
    SetMusicEnabled(TovGameSettingsController::GetModuleStatus(TovGameSettingsModuleType::MUSIC));
    // Comes last, so the volumes are already in force when the start-up scene is released.
    if (FrameworkModuleServices::IsStarterPresent())
        FrameworkModuleServices::ReleaseStarter();
}

void TovFrameworkHandler::OnSettingsDataChangedWithTypeHandler(TovGameSettingsModuleType type) {
    // After this filter the else branch below can only mean SFX. Letting another type through
    // needs its own branch, or that type would switch the sound.
    if (type != TovGameSettingsModuleType::MUSIC && type != TovGameSettingsModuleType::SFX)
        return;
    const bool status = TovGameSettingsController::GetModuleStatus(type);
    if (type == TovGameSettingsModuleType::MUSIC)
        SetMusicEnabled(status);
    else
        SetSoundEnabled(status);
}

void TovFrameworkHandler::OnReachedIntroScene() {
    FrameworkModuleServices::AnimateCrossPromotionIn();
}

void TovFrameworkHandler::OnStartingGame() {
    FrameworkModuleServices::AnimateCrossPromotionOut();
}

void TovFrameworkHandler::OnTestModeToggledHandler(bool) {}
