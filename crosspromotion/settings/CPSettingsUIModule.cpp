#include "crosspromotion/settings/CPSettingsUIModule.h"

#include <cmath>

#include "crosspromotion/core/CPHelper.h"
#include "crosspromotion/core/CPLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/language/TovBaseLanguageManager.h"
#include "framework/settings/TovGameSettings.h"

namespace Tov::CrossPromotion {

namespace {
std::string Localized(const char* text) {
    return Base::Language::TovBaseLanguageManager::Instance()->GetModuleLocalizedText(CPLoader::ModuleKey, text,
                                                                                      false);
}
}  // namespace

void CPSettingsUIModule::Initialize(bool state) {
    currentButtonState = state;
    if (engine::RectTransform* knob = moduleButton.Get())
        moduleButtonDefaultXPos = std::fabs(knob->anchoredPosition().x);
    UpdateBtnBasedOnState();
}

void CPSettingsUIModule::UpdateBtnBasedOnState() {
    if (moduleType == ModuleType::CUSTOM && moduleTitleText)
        moduleTitleText->SetText(Base::GameSettings::Core::TovGameSettings::Instance().CustomToggleTitle());
    if (moduleType != ModuleType::RESETGAME) {
        if (engine::RectTransform* knob = moduleButton.Get()) {
            auto p = knob->anchoredPosition();
            p.x = currentButtonState ? moduleButtonDefaultXPos : -moduleButtonDefaultXPos;
            knob->SetAnchoredPosition(p);
        }
    }
    if (moduleButtonText) {
        const bool yesNo = moduleType == ModuleType::CUSTOM;
        moduleButtonText->SetText(Localized(currentButtonState ? (yesNo ? "Yes" : "On") : (yesNo ? "No" : "Off")));
    }
    if (onModuleImage)
        onModuleImage->SetColor(currentButtonState ? engine::Color{0.3f, 0.8f, 0.3f, 1} : engine::Color{0.7f, 0.7f, 0.7f, 1});
    if (offModuleImage)
        offModuleImage->SetColor(currentButtonState ? engine::Color{0.7f, 0.7f, 0.7f, 1} : engine::Color{0.8f, 0.3f, 0.3f, 1});
}

void CPSettingsUIModule::OnButtonPressed() {
    if (!CPHelper::SingleInputCheck())
        return;
    currentButtonState = !currentButtonState;
    if (OnSettingStateChanged)
        OnSettingStateChanged(moduleType, currentButtonState);
    UpdateBtnBasedOnState();
}

}  // namespace Tov::CrossPromotion
