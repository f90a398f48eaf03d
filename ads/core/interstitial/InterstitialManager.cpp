/*
 * Puts up the placeholder ad and turns its end into the same reward and finished events that a
 * network ad raises, so the controller handles both alike.
 */
#include "ads/core/interstitial/InterstitialManager.h"

#include "ads/core/interstitial/InterstitialEditorAd.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"

namespace Tov::Advertisement::Core::Interstitial {

bool InterstitialManager::UsesPlaceholders() {
    auto p = engine::Application::platform();
    return p == engine::Application::Platform::Editor || p == engine::Application::Platform::Desktop;
}

// False means no placeholder is up, either on another platform or because the template gave no
// usable panel; callers then go on to the real network.
bool InterstitialManager::ShowInterstitialForEditor(InterstitialType type) {
    if (!UsesPlaceholders()) return false;
    engine::GameObject* object = engine::Templates::Instantiate(EditorInterstitialAdObjectName);
    auto* ad = object ? object->GetComponent<InterstitialEditorAd>() : nullptr;
    if (!ad) return false;
    ad->PrepareForUse(ToString(adSDKType), type);
    ad->OnEditorAdFinish = [this](InterstitialEditorAd* finished) { OnEditorAdFinished(finished); };
    editorAd = ad;
    return true;
}

void InterstitialManager::OnEditorAdFinished(InterstitialEditorAd* ad) {
    ad->OnEditorAdFinish = nullptr;
    // Cleared before the events, so that a placeholder opened by a receiver is not forgotten.
    editorAd = nullptr;
    // The reward goes first, since the controller drops its ad record on the finished event.
    if (ad->CanGiveReward()) SendInterstitialHasRewardEvent();
    SendAdFinishedEvent();
}

// The panel itself stays and still restores time and sound when closed.
void InterstitialManager::Dispose() {
    // A placeholder left up would call back into a manager that is gone.
    if (auto* ad = editorAd.Get()) ad->OnEditorAdFinish = nullptr;
}

}  // namespace Tov::Advertisement::Core::Interstitial
