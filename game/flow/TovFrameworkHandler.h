#pragma once
// The game's side of the studio framework: launches it when created, applies its sound
// and music switches to the global volumes and the game's preferences, starts the ad
// playback once its modules are up, releases the start-up scene, and moves the
// cross-promotion teasers with the menu's moments.
#include "engine/core/Component.h"
#include "framework/settings/TovGameSettingsModuleType.h"

namespace Tov::Base {
class TovBase;
namespace TestMode {
class TovBaseTestMode;
}
}  // namespace Tov::Base

class TovFrameworkHandler : public engine::Behaviour {
public:
    static void SetSoundEnabled(bool on);
    static void SetMusicEnabled(bool on);

    void OnReachedIntroScene();
    void OnStartingGame();
    void OnUtilitiesAndModulesLaunchedHandler();
    void OnSettingsDataChangedWithTypeHandler(Tov::Base::GameSettings::TovGameSettingsModuleType type);
    // Test mode's toggle reaches the bridge too; it has nothing to do with it.
    void OnTestModeToggledHandler(bool isEnabled);

    void StartListener();
    void StopListener();

    void Awake() override;
    void OnDestroy() override;

private:
    bool listening = false;
    engine::Ref<Tov::Base::TovBase> subscribedRoot;
    engine::Ref<Tov::Base::TestMode::TovBaseTestMode> subscribedTestMode;
};
