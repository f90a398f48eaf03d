#pragma once
// The desktop stand-in for a full-screen ad: network and type in a panel with Close and
// Skip; time and sound stop while it is up.
#include <functional>
#include <string>

#include "ads/core/AdTypes.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {
class Text;
class Image;
}

namespace Tov::Advertisement::Core::Interstitial {

class InterstitialEditorAd : public engine::Component {
public:
    std::function<void(InterstitialEditorAd*)> OnEditorAdFinish;
    engine::Text* sdkNameText = nullptr;
    engine::Image* bgImage = nullptr;
    engine::Color rewardInterstitialColor{0.95f, 0.75f, 0.2f, 1.0f};

    bool CanGiveReward() const { return canGiveReward; }
    void PrepareForUse(const std::string& sdkName, InterstitialType type);
    void OnCloseButtonPressed();
    void OnSkipButtonPressed();
    void OnDestroy() override;

    // Builds the object template "TovAdvertisement_EditorInterstitialAd".
    static void RegisterTemplate();

private:
    void Finish();
    bool canGiveReward = false;
    bool paused = false;
    bool finished = false;
    float originalTimeScale = 1.0f;
    float originalAudioListenerVolume = 1.0f;
    InterstitialType interstitialAdType = InterstitialType::Normal;
};

}  // namespace Tov::Advertisement::Core::Interstitial
