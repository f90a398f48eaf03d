#pragma once
// The game's calls into the framework modules that may be missing from a build: the ad
// playback set-up, the cross-promotion teasers and the start-up scene. A module installs
// its entry points when it is registered; until then every call answers "not present" and
// does nothing.
#include <functional>

class FrameworkModuleServices {
public:
    // AdsController::InitializeAds: false when no ad module is present.
    static bool InitializeAds();
    // CPController::AnimateCrossPromotionIn / Out: false when no cross-promotion module is present.
    static bool AnimateCrossPromotionIn();
    static bool AnimateCrossPromotionOut();
    // TovStarter::IsPresent and TovStarter::Release on its instance.
    static bool IsStarterPresent();
    static void ReleaseStarter();

    static void SetInitializeAds(std::function<void()> initializeAds);
    static void SetCrossPromotion(std::function<void()> animateIn, std::function<void()> animateOut);
    static void SetStarter(std::function<bool()> isPresent, std::function<void()> release);
};
