/*
 * Checks where the ad settings come from and when they are announced. Loading takes a remote value
 * if one is present, otherwise the cached text, and falls back to defaults with ads off when the
 * cache is missing or cannot be read. A later remote delivery either replaces the settings and the
 * cache or is refused, and both outcomes are announced. The fixture records the on/off flag of
 * each announcement, so the tests can check how many came and what they said.
 */
#include "ads/core/settings/TovAdvertisementSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "platform/ads/RemoteSettings.h"
#include "tests/testing/WorldFixture.h"

using namespace Tov::Advertisement;
using namespace Tov::Advertisement::Core::Settings;

namespace {

// Subscribes before a test calls LoadSettings, so the announcement made during loading is recorded
// too.
class AdSettingsTest : public WorldTest {
protected:
    AdSettingsTest() {
        auto owned = std::make_unique<platform::RemoteSettingsService>();
        // The raw pointer is taken before ownership moves to RemoteSettings; it stays usable as
        // long as that service is not replaced.
        remote = owned.get();
        platform::RemoteSettings::SetService(std::move(owned));
        TovAdvertisementSettings::OnSettingsUpdated().Add(this, "record", [this](bool on) { updates.push_back(on); });
    }

    // Sets both values before raising the update, because the listener reads them during
    // RaiseUpdated and uses only the first delivery.
    void Deliver(int version, const std::string& text) {
        remote->Set("AdsAPIVersion", std::int64_t{version});
        remote->Set("AdsSettings", text);
        remote->RaiseUpdated();
    }

    static bool Logged(const std::string& text) { return engine::Debug::Contains(text); }

    platform::RemoteSettingsService* remote = nullptr;
    std::vector<bool> updates;
};

const std::string kOnAdMobSuperAwesome =
    R"({"segmentNameName":"Kids","adsEnabled":true,"interstitialSDKPriorityArray":["AdMob","SuperAwesome"],"bannerSDKPriorityArray":["SuperAwesome"]})";

TEST_F(AdSettingsTest, FirstStartWritesDefaultsThenTakesTheRemoteValue) {
    TovAdvertisementSettings::LoadSettings();
    EXPECT_EQ(updates, std::vector<bool>{false});
    EXPECT_TRUE(Logged(" using Cached Settings"));
    // The defaults are written to the cache in a form that can be read back, so the next start
    // finds valid text.
    auto cached = TovAdsRemoteSettings::FromJson(engine::PlayerPrefs::GetString("CachedRemoteSettings"));
    ASSERT_TRUE(cached);
    EXPECT_FALSE(cached->adsEnabled);
    EXPECT_EQ(TovAdvertisementSettings::GetCurrentAdsRSSegment(), "All");

    Deliver(2, kOnAdMobSuperAwesome);
    EXPECT_EQ(updates, (std::vector<bool>{false, true}));
    EXPECT_EQ(TovAdvertisementSettings::InterstitialSDKPriorityList(),
              (std::vector<AdSDKType>{AdSDKType::AdMob, AdSDKType::SuperAwesome}));
    EXPECT_EQ(TovAdvertisementSettings::BannerSDKPriorityList(), std::vector<AdSDKType>{AdSDKType::SuperAwesome});
    // The cache holds the delivered text unchanged, not a rewritten form of the parsed settings.
    EXPECT_EQ(engine::PlayerPrefs::GetString("CachedRemoteSettings"), kOnAdMobSuperAwesome);
    EXPECT_EQ(TovAdvertisementSettings::GetCurrentAdsRSSegment(), "Kids");

    // Only the first delivery of a run is used.
    Deliver(2, R"({"adsEnabled":false})");
    EXPECT_EQ(updates.size(), 2u);
    // The listener is removed after the first delivery, so later updates cannot change the
    // settings in the middle of a run.
    EXPECT_EQ(remote->listenerCount(), 0);
}

// When the remote value is already there, the cache is skipped. Announcing cached settings first
// would give listeners a short, wrong "off".
TEST_F(AdSettingsTest, ValuePresentAtLoadIsAnnouncedOnce) {
    remote->Set("AdsAPIVersion", std::int64_t{2});
    remote->Set("AdsSettings", kOnAdMobSuperAwesome);
    TovAdvertisementSettings::LoadSettings();
    EXPECT_EQ(updates, std::vector<bool>{true});
    EXPECT_FALSE(Logged(" using Cached Settings"));
}

TEST_F(AdSettingsTest, CachedSettingsAreUsedUntilDelivery) {
    engine::PlayerPrefs::SetString("CachedRemoteSettings", kOnAdMobSuperAwesome);
    TovAdvertisementSettings::LoadSettings();
    EXPECT_EQ(updates, std::vector<bool>{true});
    EXPECT_EQ(TovAdvertisementSettings::InterstitialSDKPriorityList().size(), 2u);
}

// The texts fail in different ways: no JSON, JSON that is not an object, a field of the wrong type
// and an array element of the wrong type. Each must end with ads off and a readable cache.
TEST_F(AdSettingsTest, CacheThatNoLongerMapsIsReplacedByTheDefaults) {
    for (std::string bad : {"not json", "[1,2]", R"({"adsEnabled":"yes"})", R"({"interstitialSDKPriorityArray":[1]})"}) {
        engine::PlayerPrefs::SetString("CachedRemoteSettings", bad);
        updates.clear();
        TovAdvertisementSettings::LoadSettings();
        EXPECT_EQ(updates, std::vector<bool>{false}) << bad;
        auto cached = TovAdsRemoteSettings::FromJson(engine::PlayerPrefs::GetString("CachedRemoteSettings"));
        EXPECT_TRUE(cached) << bad;
    }
}

// One remote delivery and its expected outcome; logLine only has to be a part of the logged text.
struct DeliveryCase {
    const char* name;
    int version;
    std::string text;
    bool accepted;
    const char* logLine;
};

class AdSettingsDeliveryTest : public AdSettingsTest, public ::testing::WithParamInterface<DeliveryCase> {};

TEST_P(AdSettingsDeliveryTest, OutcomePerDelivery) {
    const auto& c = GetParam();
    // The cache differs from the defaults on purpose: ads on and VendorAds. A refused delivery
    // that fell back to the defaults would then show up as a changed flag or list.
    engine::PlayerPrefs::SetString("CachedRemoteSettings", R"({"adsEnabled":true,"interstitialSDKPriorityArray":["VendorAds"]})");
    TovAdvertisementSettings::LoadSettings();
    Deliver(c.version, c.text);
    // One announcement comes from loading and one from the delivery, accepted or not, so listeners
    // waiting for the remote answer are not left without one.
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_TRUE(Logged(c.logLine));
    if (c.accepted) {
        EXPECT_EQ(engine::PlayerPrefs::GetString("CachedRemoteSettings"), c.text);
    } else {
        // The settings in force stay and are announced again.
        EXPECT_TRUE(updates[1]);
        EXPECT_EQ(TovAdvertisementSettings::InterstitialSDKPriorityList(), std::vector<AdSDKType>{AdSDKType::VendorAds});
    }
}

// Types are not converted: 1 is no boolean and 20 is no name. Text that is too long or nested too
// deeply is refused as well, while a missing adsEnabled is accepted. The case names become part of
// the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdSettingsDeliveryTest,
    ::testing::Values(
        DeliveryCase{"Accepted", 2, kOnAdMobSuperAwesome, true, "Using Remote Settings version for APIVersion: 2"},
        DeliveryCase{"OtherVersion", 1, kOnAdMobSuperAwesome, false,
                     "Received settings for different API version\nCurrent API: 2 Target API: 1"},
        DeliveryCase{"Empty", 2, "", false, "Received broken settings from Remote Settings"},
        DeliveryCase{"NotAnObject", 2, "[true]", false, "Received broken settings"},
        DeliveryCase{"WrongFieldType", 2, R"({"adsEnabled":1})", false, "Received broken settings"},
        DeliveryCase{"WrongElementType", 2, R"({"adsEnabled":true,"bannerSDKPriorityArray":[20]})", false,
                     "Received broken settings"},
        DeliveryCase{"TooLarge", 2, R"({"segmentNameName":")" + std::string(20000, 'x') + R"("})", false,
                     "Received broken settings"},
        DeliveryCase{"TooDeep", 2, R"({"x":[[[[[[[[[[]]]]]]]]]]})", false, "Received broken settings"},
        DeliveryCase{"MissingSwitchTurnsAdsOff", 2, R"({"segmentNameName":"S"})", true, "Using Remote Settings"}),
    [](const auto& info) { return std::string(info.param.name); });

// A matching version alone is not enough; without the settings text the defaults stay in force and
// are announced again.
TEST_F(AdSettingsTest, VersionWithoutSettingsIsBroken) {
    TovAdvertisementSettings::LoadSettings();
    remote->Set("AdsAPIVersion", std::int64_t{2});
    remote->RaiseUpdated();
    EXPECT_TRUE(Logged("Received broken settings from Remote Settings"));
    EXPECT_EQ(updates, (std::vector<bool>{false, false}));
}

TEST(AdSettingsPriorityList, NamesRepeatsAndNumbers) {
    // A plain TEST has no fixture, so log lines from earlier tests are cleared here before they
    // are counted.
    engine::Debug::ClearCapture();
    // Names are case-sensitive. "AdMob" takes index 0, "admob" is a parse error, the repeated
    // "AdMob" is dropped without an error, and "SuperAwesome" therefore lands at index 1, not 3.
    auto list = TovAdvertisementSettings::GetSDKPriorityList({"AdMob", "admob", "AdMob", "SuperAwesome"}, "interstitial");
    EXPECT_EQ(list, (std::vector<AdSDKType>{AdSDKType::AdMob, AdSDKType::SuperAwesome}));
    int parseErrors = 0;
    for (auto& e : engine::Debug::Captured())
        if (e.message.find("Error Parsing string: ") != std::string::npos) ++parseErrors;
    EXPECT_EQ(parseErrors, 1);
    EXPECT_TRUE(engine::Debug::Contains("Adding SuperAwesome to interstitial priority list at 1"));

    // An entry may also be the number of an SDK type: "10" gives AdMob. "None" is a valid name and
    // stays in the list.
    EXPECT_EQ(TovAdvertisementSettings::GetSDKPriorityList({"None", "10"}, "banner"),
              (std::vector<AdSDKType>{AdSDKType::None, AdSDKType::AdMob}));
    // Only an exact name or plain digits count; spaces, signs, lists and hex forms are refused,
    // not trimmed or split.
    for (const char* loose : {" 10", "10 ", "+10", "-10", "1,10", "AdMob,SuperAwesome", "0x14", ""})
        EXPECT_TRUE(TovAdvertisementSettings::GetSDKPriorityList({loose}, "banner").empty()) << loose;
    // "5" reads as a number but matches no SDK type, so it is left out with its own log message.
    EXPECT_TRUE(TovAdvertisementSettings::GetSDKPriorityList({"5"}, "banner").empty());
    EXPECT_TRUE(engine::Debug::Contains("No SDK found for type of 5"));
}

}  // namespace
