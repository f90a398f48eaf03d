/*
 * Holds compile-time text constants and no state or behaviour. Each text joins a record name and a
 * field name with one dot, and the text, not the constant's name, is what has to agree between
 * whoever writes a setting and whoever looks it up. Renaming a constant is therefore a
 * compile-time matter, while changing its text silently breaks that match.
 */
#pragma once
// The flat key names of the runtime configuration's settings, as a build step writes
// them: the record's key, a dot and the field's key.
namespace Tov::Base {

struct TovBaseRuntimeKeysData {
    static constexpr const char* CommitID = "buildInformationData.commitID";
    static constexpr const char* Platform = "buildInformationData.platform";
    static constexpr const char* PlanName = "buildInformationData.planName";
    static constexpr const char* Environment = "buildInformationData.environment";
    static constexpr const char* BundleIdentifier = "buildInformationData.bundleIdentifier";
    static constexpr const char* BundleVersion = "buildInformationData.bundleVersion";
    static constexpr const char* BundleVersionCode = "buildInformationData.bundleVersionCode";
    static constexpr const char* EngineVersion = "buildInformationData.engineVerison";
    static constexpr const char* KillOutgoingTraffic = "baseInformationData.killOutgoingTraffic";
    static constexpr const char* KillParentsLock = "baseInformationData.killParentsLock";
    static constexpr const char* ForceTestModeOn = "baseInformationData.forceTestModeOn";
    // The field name "enabled" recurs in several records, so the part before the dot is what keeps
    // these keys apart.
    static constexpr const char* AdvertisementEnabled = "advertisementInformationData.enabled";
    static constexpr const char* UseTestAds = "advertisementInformationData.useTestAds";
    static constexpr const char* CrossPromotionEnabled = "crossPromotionInformationData.enabled";
    static constexpr const char* CrossPromotionOverlayMode = "crossPromotionInformationData.overlayMode";
    // A record of its own, separate from crossPromotionInformationData: switching one on says
    // nothing about the other.
    static constexpr const char* CrossPromotion3Enabled = "crossPromotion3InformationData.enabled";
    static constexpr const char* InterstitialEnabled = "interstitialInformationData.enabled";
    static constexpr const char* FlurryEnabled = "analyticsInformationData.flurryEnabled";
    static constexpr const char* LocalyticsEnabled = "analyticsInformationData.localyticsEnabled";
    // A separate setting from localyticsEnabled, though both sit in the same record.
    static constexpr const char* LocalyticsPushNotificationsEnabled =
        "analyticsInformationData.localyticsPushNotificationsEnabled";
    static constexpr const char* KeyFlurry = "analyticsInformationData.keyFlurry";
    static constexpr const char* KeyLocalytics = "analyticsInformationData.keyLocalytics";
};

}  // namespace Tov::Base
