/*
 * Makes the advertisement code known to the framework and the engine by name: a factory for the
 * module proxy, two placeholder ad templates and two scene classes. The factory lambda only says
 * how to build the module; nothing in this function creates one.
 */
#include "ads/AdsModule.h"

#include "ads/TovAdvertisement.h"
#include "ads/core/banner/BannerEditorAd.h"
#include "ads/core/interstitial/InterstitialEditorAd.h"
#include "ads/core/invoke/TovAdInvokeHelper.h"
#include "ads/example/TovAdvertisementExample.h"
#include "ads/scheduling/AdsScheduling.h"
#include "engine/core/ClassRegistry.h"
#include "framework/core/TovBaseReflectionHelper.h"

void RegisterAdsModule() {
    using namespace Tov::Advertisement;
    Tov::Base::TovBaseReflectionHelper::RegisterModuleProxy("TovAdvertisement", 10, [] { return std::make_unique<TovAdvertisement>(); });
    Core::Interstitial::InterstitialEditorAd::RegisterTemplate();
    Core::Banner::BannerEditorAd::RegisterTemplate();
    engine::ClassRegistry::Register<AdsSceneHandler, engine::Component>("AdsSceneHandler");
    engine::ClassRegistry::Register<Example::TovAdvertisementExample, engine::Behaviour>("TovAdvertisementExample");
}
