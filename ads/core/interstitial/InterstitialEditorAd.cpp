/*
 * Runs the placeholder ad panel and builds its template. PrepareForUse labels the panel and stops
 * time and sound; a button press leads to Finish, which restores both, tells the owner through
 * OnEditorAdFinish and destroys the panel. The paused flag is shared by Finish and OnDestroy, so
 * that the saved values are put back once, whichever way the panel goes.
 */
#include "ads/core/interstitial/InterstitialEditorAd.h"

#include "ads/core/interstitial/InterstitialManager.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuilder.h"

namespace Tov::Advertisement::Core::Interstitial {

// Call once per panel: the current time scale and volume are saved before being set to zero, and a
// second call would save the zeros. The label and background are optional.
void InterstitialEditorAd::PrepareForUse(const std::string& sdkName, InterstitialType type) {
    engine::DontDestroyOnLoad(gameObject());
    interstitialAdType = type;
    if (sdkNameText) sdkNameText->SetText(sdkName + " " + Tov::Advertisement::ToString(type) + " Ad");
    if (type == InterstitialType::Reward && bgImage) bgImage->SetColor(rewardInterstitialColor);
    originalTimeScale = engine::Time::timeScale();
    originalAudioListenerVolume = engine::AudioListener::volume();
    engine::Time::SetTimeScale(0.0f);
    engine::AudioListener::SetVolume(0.0f);
    paused = true;
    engine::Debug::Log("InterstitialEditorAd: showing " + (sdkNameText ? sdkNameText->text() : sdkName));
}

void InterstitialEditorAd::OnCloseButtonPressed() {
    // Close earns the reward for a reward ad; Skip leaves the flag false. It must be set before
    // Finish, whose callback reads it.
    canGiveReward = interstitialAdType == InterstitialType::Reward;
    Finish();
}

void InterstitialEditorAd::OnSkipButtonPressed() { Finish(); }

void InterstitialEditorAd::Finish() {
    if (finished) return;  // both buttons in one frame
    finished = true;
    engine::Debug::Log(std::string("InterstitialEditorAd: closed") + (canGiveReward ? " with reward" : ""));
    // Time and sound return before the callback, so its receiver runs with the game's own values.
    // Clearing paused keeps OnDestroy from later overwriting what the receiver may have set, for
    // example a new panel's pause.
    if (paused) {
        engine::Time::SetTimeScale(originalTimeScale);
        engine::AudioListener::SetVolume(originalAudioListenerVolume);
        paused = false;
    }
    // The receiver clears OnEditorAdFinish while it runs; calling a copy keeps the running
    // function alive.
    auto callback = OnEditorAdFinish;
    if (callback) callback(this);
    // Comes last, as the callback still reads this component.
    engine::Destroy(gameObject());
}

void InterstitialEditorAd::OnDestroy() {
    // Removed without a button (a test, the end of the run): time and sound come back.
    if (paused) {
        engine::Time::SetTimeScale(originalTimeScale);
        engine::AudioListener::SetVolume(originalAudioListenerVolume);
        paused = false;
    }
}

namespace {

// Builds the canvas, background, label and both buttons in code, and stores the label and image in
// the component so that PrepareForUse can fill them.
engine::GameObject* Build() {
    engine::GameObject* root = engine::UIBuilder::OverlayCanvas(InterstitialManager::EditorInterstitialAdObjectName, 2000);
    auto* ad = root->AddComponent<InterstitialEditorAd>();
    auto* bg = engine::UIBuilder::Stretched("Background", root->transform());
    ad->bgImage = bg->gameObject()->AddComponent<engine::Image>();
    ad->bgImage->SetColor({0.15f, 0.2f, 0.35f, 1.0f});
    ad->sdkNameText = engine::UIBuilder::Label("SDKName", root->transform(), {0, 120}, {900, 120}, 56, engine::Color::white());
    engine::Ref<InterstitialEditorAd> view(ad);
    // Each button is an image with a centred label, and its click calls the given member on ad.
    auto button = [&](const char* name, const char* label, engine::Vector2 at, engine::Color colour, void (InterstitialEditorAd::*m)()) {
        auto* rt = engine::UIBuilder::Rect(name, root->transform(), at, {260, 100});
        rt->gameObject()->AddComponent<engine::Image>()->SetColor(colour);
        auto* b = rt->gameObject()->AddComponent<engine::Button>();
        engine::UIBuilder::Label("Text", rt->transform(), {0, 0}, {260, 100}, 40, engine::Color::white())->SetText(label);
        b->onClick.Add(ad, m);
    };
    button("CloseButton", "Close", {-170, -160}, {0.2f, 0.65f, 0.3f, 1}, &InterstitialEditorAd::OnCloseButtonPressed);
    button("SkipButton", "Skip", {170, -160}, {0.75f, 0.3f, 0.25f, 1}, &InterstitialEditorAd::OnSkipButtonPressed);
    engine::UIBuilder::EnsureEventSystem(root->transform());
    return root;
}

}  // namespace

void InterstitialEditorAd::RegisterTemplate() {
    // Uses the same name that ShowInterstitialForEditor instantiates; the two must match.
    engine::Templates::Register(InterstitialManager::EditorInterstitialAdObjectName, Build);
}

}  // namespace Tov::Advertisement::Core::Interstitial
