/*
 * Turns a row's on/off state into knob position, caption and pictures, and flips it on a press.
 * Initialize takes the starting state, measures the knob and fetches the translated captions, so
 * it has to run before a redraw can use them. A press goes out through OnSettingStateChanged
 * before the row redraws; nothing is saved here.
 */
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
    // The knob's distance from the centre without its sign: a knob found at -40 or 40 gives 40, so
    // on is drawn at 40 and off at -40. Running Initialize again on a row that is off therefore
    // does not swap the sides.
    if (engine::RectTransform* knob = moduleButton.Get())
        moduleButtonDefaultXPos = std::fabs(knob->anchoredPosition().x);
    localizedOnText = Localized("On");
    localizedOffText = Localized("Off");
    localizedYesText = Localized("Yes");
    localizedNoText = Localized("No");
    UpdateBtnBasedOnState();
}

void CPSettingsUIModule::UpdateBtnBasedOnState() {
    if (moduleType == ModuleType::CUSTOM && moduleTitleText)
        moduleTitleText->SetText(Base::GameSettings::Core::TovGameSettings::Instance().CustomToggleTitle());
    // A reset row changes only its caption and pictures; its knob stays where it is.
    if (moduleType == ModuleType::RESETGAME) {
        if (moduleButtonText)
            moduleButtonText->SetText(currentButtonState ? localizedOnText : localizedOffText);
    } else {
        if (engine::RectTransform* knob = moduleButton.Get()) {
            auto p = knob->anchoredPosition();
            p.x = currentButtonState ? moduleButtonDefaultXPos : -moduleButtonDefaultXPos;
            knob->SetAnchoredPosition(p);
        }
        if (moduleButtonText) {
            if (moduleType == ModuleType::CUSTOM)
                moduleButtonText->SetText(currentButtonState ? localizedYesText : localizedNoText);
            else
                moduleButtonText->SetText(currentButtonState ? localizedOnText : localizedOffText);
        }
    }
    if (engine::Image* on = onModuleImage.Get())
        on->sprite = currentButtonState ? onModuleSpriteActive : onModuleSpriteInactive;
    if (engine::Image* off = offModuleImage.Get())
        off->sprite = currentButtonState ? offModuleSpriteInactive : offModuleSpriteActive;
}

void CPSettingsUIModule::OnButtonPressed() {
    if (!CPHelper::SingleInputCheck())
        return;
    // Flipped before the listener runs, so State() already agrees with the value being reported.
    currentButtonState = !currentButtonState;
    if (OnSettingStateChanged)
        OnSettingStateChanged(moduleType, currentButtonState);
    UpdateBtnBasedOnState();
}

}  // namespace Tov::CrossPromotion
