#pragma once
// Base of the interstitial managers, with the desktop placeholder that stands in for every
// network's full-screen ad where no network library exists.
#include "ads/core/SDKManager.h"
#include "engine/core/Object.h"
#include "ads/core/interstitial/InterstitialEditorAd.h"

namespace Tov::Advertisement::Core::Interstitial {


class InterstitialManager : public SDKManager {
public:
    static constexpr const char* EditorInterstitialAdObjectName = "TovAdvertisement_EditorInterstitialAd";

    Callback InterstitialHasReward;

    virtual void ShowInterstitial(InterstitialType type) = 0;
    virtual void RequestInterstitial(InterstitialType type) = 0;
    virtual bool HasAd(InterstitialType type) = 0;

    void SendInterstitialHasRewardEvent() { Events::TovAdEventsHelper::InvokeAction(InterstitialHasReward); }

    // Placeholders stand in where no network library exists (the editor and the desktop).
    static bool UsesPlaceholders();
    bool ShowInterstitialForEditor(InterstitialType type);
    virtual void OnEditorAdFinished(InterstitialEditorAd* editorAd);
    void Dispose() override;

protected:
    engine::Ref<InterstitialEditorAd> editorAd;
};

}  // namespace Tov::Advertisement::Core::Interstitial
