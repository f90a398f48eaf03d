#pragma once
// The persistent go-between the parents page calls to open the settings window; passes
// the window's changes on to the game settings.
#include "engine/core/Component.h"
#include "framework/settings/TovGameSettingsModuleType.h"

namespace Tov::CrossPromotion {

class CPSettingsManager : public engine::Behaviour {
public:
    using ModuleType = Base::GameSettings::TovGameSettingsModuleType;

    static CPSettingsManager* Instance();
    static bool IsPresent();
    static void ShowSettings();
    static bool GetModuleStatus(ModuleType type);
    static bool ShouldShowCrossPromotion();

    void OnSettingModuleHasChanged(ModuleType type, bool state);
    void OnResetProgressConfirmed();
};

}  // namespace Tov::CrossPromotion
