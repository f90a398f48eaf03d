#pragma once
// One switch row of the parents settings window.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UISprite.h"
#include "framework/settings/TovGameSettingsModuleType.h"

namespace engine {
class RectTransform;
class Text;
class Image;
}

namespace Tov::CrossPromotion {

class CPSettingsUIModule : public engine::Behaviour {
public:
    using ModuleType = Base::GameSettings::TovGameSettingsModuleType;

    // One listener: rows are wired once, so every change is reported and saved once.
    std::function<void(ModuleType, bool)> OnSettingStateChanged;

    ModuleType moduleType = ModuleType::SFX;
    engine::Ref<engine::RectTransform> moduleButton;
    engine::Ref<engine::Image> onModuleImage, offModuleImage;
    engine::Ref<engine::Text> moduleButtonText, moduleTitleText;
    // The on-image shows the first pair's active picture when on, the off-image the second
    // pair's active picture when off.
    engine::UISpritePtr onModuleSpriteActive, onModuleSpriteInactive;
    engine::UISpritePtr offModuleSpriteActive, offModuleSpriteInactive;

    ModuleType GetModuleType() const { return moduleType; }
    bool State() const { return currentButtonState; }
    void Initialize(bool state);
    void OnButtonPressed();
    void UpdateBtnBasedOnState();

private:
    std::string localizedOnText = "On", localizedOffText = "Off", localizedYesText = "Yes", localizedNoText = "No";
    float moduleButtonDefaultXPos = 0;
    bool currentButtonState = false;
};

}  // namespace Tov::CrossPromotion
