/*
 * Shows one of two logo images, chosen by language, and raises OnLogoComplete when it has faded
 * out. Initialize must run before Play, because it picks the fader; from there the fade callbacks
 * and StayRoutine hand control on: fade in, hold, fade out, hide, raise.
 */
#include "framework/starter/TovStarterLogo.h"

#include "framework/language/TovBaseLanguageChecker.h"
#include "framework/starter/TovStarterLogHelper.h"

namespace Tov::Starter2 {

using Tov::Base::Language::TovBaseLanguage;

void TovStarterLogo::Initialize() {
    if (faderChinese)
        faderChinese->Hide();
    if (faderEnglish)
        faderEnglish->Hide();
    const TovBaseLanguage language = Tov::Base::Language::Services::TovBaseLanguageChecker::GetLanguage();
    const bool chinese =
        language == TovBaseLanguage::ChineseSimplified || language == TovBaseLanguage::ChineseTraditional;
    // Both Chinese variants share one logo; every other language gets the English one.
    fader = chinese ? faderChinese : faderEnglish;
}

void TovStarterLogo::Play() {
    if (!fader) {
        // Without a logo the intro would never end and the game would never start.
        TovStarterLogHelper::LogError("The logo has no fader; skipping the logo.");
        OnLogoComplete.Raise();
        return;
    }
    fader->Show();
    // The fader is a separate component, so the callback holds a Ref and does nothing once this
    // logo is gone.
    engine::Ref<TovStarterLogo> self(this);
    fader->FadeIn(FadeDuration, [self] {
        if (self)
            self->OnFadedIn();
    });
}

void TovStarterLogo::OnFadedIn() {
    StartCoroutine(StayRoutine());
}

engine::Routine TovStarterLogo::StayRoutine() {
    co_await engine::Seconds{StayDuration};
    engine::Ref<TovStarterLogo> self(this);
    if (fader)
        fader->FadeOut(FadeDuration, [self] {
            if (self)
                self->OnFadedOut();
        });
    else
        OnFadedOut();
}

void TovStarterLogo::OnFadedOut() {
    if (fader)
        fader->Hide();
    OnLogoComplete.Raise();
}

}  // namespace Tov::Starter2
