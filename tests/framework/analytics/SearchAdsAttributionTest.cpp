/*
 * Follows a Search Ads attribution text from the service, through the single SearchAdsAttribution
 * object, into the preferences and the parsed data. The parser tests call the parser alone; the
 * others act on the store and then look at PlayerPrefs, the static Data() and the log. The raw
 * text and the parsed record are kept apart, so one can be present while the other is not.
 */
#include "framework/analytics/SearchAdsAttribution.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "framework/analytics/SearchAdsDataParser.h"
#include "platform/analytics/AnalyticsServices.h"
#include "platform/analytics/FakeSearchAdsAttributionService.h"
#include "tests/testing/WorldFixture.h"

using Tov::Base::SearchAds::SearchAdsAttribution;
using Tov::Base::SearchAds::SearchAdsDataParser;

namespace {

// The date has hyphens in its value as well as in its key, which shows how far the renaming
// reaches.
const std::string kAttribution =
    R"({"Version3.1":{"iad-keyword":"bus game","iad-campaign-id":"1234","iad-click-date":"2026-12-01T10:00:00Z",)"
    R"("iad-org-name":"Studio","iad-unknown":"x"}})";

class SearchAdsAttributionTest : public WorldTest {
protected:
    SearchAdsAttributionTest() {
        engine::Debug::SetStderr(false);
        engine::Debug::ClearCapture();
    }
};

TEST_F(SearchAdsAttributionTest, ParserRenamesAndFillsByFieldName) {
    // Both parses in this test use this one object, since fields are carried over from one call to
    // the next.
    SearchAdsDataParser parser;
    auto data = parser.ConvertSearchAdsJSONDataToSearchAdsData(kAttribution);
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->Version3_1.iad_keyword, "bus game");
    EXPECT_EQ(data->Version3_1.iad_campaign_id, "1234");
    // Values are renamed too, as the keys are.
    EXPECT_EQ(data->Version3_1.iad_click_date, "2026_12_01T10:00:00Z");
    // The logged text is the renamed one, with an underscore where the input had a hyphen.
    EXPECT_TRUE(engine::Debug::Contains(R"("iad_keyword":"bus game")"));

    // A second parse fills the same record: fields it lacks keep the first values.
    data = parser.ConvertSearchAdsJSONDataToSearchAdsData(
        R"({"Version3.1":{"iad-keyword":"other","iad-org-name":7}})");
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->Version3_1.iad_keyword, "other");
    EXPECT_EQ(data->Version3_1.iad_campaign_id, "1234");
    EXPECT_EQ(data->Version3_1.iad_org_name, "Studio");  // a number is not taken as text
}

// The name becomes part of the test name, so it must be unique and free of spaces and punctuation.
struct BadCase {
    const char* name;
    std::string text;
};

class SearchAdsParserBadTest : public SearchAdsAttributionTest,
                               public ::testing::WithParamInterface<BadCase> {};

// Bad text must come back as an empty optional; an exception that escaped would fail the test too.
TEST_P(SearchAdsParserBadTest, YieldsNone) {
    SearchAdsDataParser parser;
    EXPECT_FALSE(parser.ConvertSearchAdsJSONDataToSearchAdsData(GetParam().text).has_value());
}

// The cases fail at different points: valid JSON without the wanted version, no text at all, JSON
// cut off before a value, and a root array that holds the version name as an element instead of a
// key.
INSTANTIATE_TEST_SUITE_P(Cases, SearchAdsParserBadTest,
                         ::testing::Values(BadCase{"NoVersion", R"({"Version2":{"iad-keyword":"k"}})"},
                                           BadCase{"Empty", ""},
                                           BadCase{"Truncated", R"({"Version3.1":{"iad-keyword":)"},
                                           BadCase{"NotAnObject", R"(["Version3.1"])"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SearchAdsAttributionTest, ReceivedTextIsStoredUnchangedEvenWhenItDoesNotParse) {
    SearchAdsAttribution* store = SearchAdsAttribution::Instance();
    EXPECT_EQ(store->gameObject()->name(), "SearchAdsAttribution");
    // A second call must find the existing object instead of creating another.
    EXPECT_EQ(SearchAdsAttribution::Instance(), store);

    store->OnReceivedSearchAdsAttribution(kAttribution);
    EXPECT_EQ(engine::PlayerPrefs::GetString("SearchAdsDataKey"), kAttribution);
    ASSERT_TRUE(SearchAdsAttribution::Data().has_value());
    EXPECT_EQ(SearchAdsAttribution::Data()->Version3_1.iad_keyword, "bus game");
    // The line shows the text last read from the preferences: none has been read yet.
    EXPECT_TRUE(engine::Debug::Contains("OnReceivedSearchAdsAttribution: "));

    const std::string broken = R"({"Version3.1":)";
    store->OnReceivedSearchAdsAttribution(broken);
    // A failed parse also clears the earlier good record, so Data() never shows values from a text
    // other than the one last received. The preferences still take the broken text.
    EXPECT_FALSE(SearchAdsAttribution::Data().has_value());
    EXPECT_EQ(engine::PlayerPrefs::GetString("SearchAdsDataKey"), broken);
}

TEST_F(SearchAdsAttributionTest, LocalStatusReadsThePreferences) {
    SearchAdsAttribution* store = SearchAdsAttribution::Instance();
    // With nothing stored yet, the check must settle on "not sent" and an empty text.
    store->CheckSearchAdsLocalDataStatus();
    EXPECT_FALSE(SearchAdsAttribution::IsSearchAdsDataBeenSend());
    EXPECT_EQ(store->attributionJSONdata(), "");

    // Written straight to the preferences, past the store, so the text can only reach
    // attributionJSONdata() through the check below.
    engine::PlayerPrefs::SetString("SearchAdsDataKey", kAttribution);
    store->SearchAdsDataBeenSend();
    // The mark is a fixed text under its own key, separate from the attribution.
    EXPECT_EQ(engine::PlayerPrefs::GetString("SearchAdsDataHasBeenSend"), "SEARCH_ADS_DATA_HAS_BEEN_SEND");
    store->CheckSearchAdsLocalDataStatus();
    EXPECT_TRUE(SearchAdsAttribution::IsSearchAdsDataBeenSend());
    EXPECT_EQ(store->attributionJSONdata(), kAttribution);
}

TEST_F(SearchAdsAttributionTest, DesktopAnswersNotAvailable) {
    // No fake is installed here, so the default desktop service answers. Its refusal must leave
    // neither a stored text nor a record.
    SearchAdsAttribution::Instance()->RequestSearchAdsAttributionData();
    EXPECT_TRUE(engine::Debug::Contains("not available"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("SearchAdsDataKey"));
    EXPECT_FALSE(SearchAdsAttribution::Data().has_value());
}

TEST_F(SearchAdsAttributionTest, AnAttributionFromTheServiceIsStored) {
    auto fake = std::make_shared<platform::FakeSearchAdsAttributionService>();
    // Must come before the request, which goes to the service installed at that moment.
    platform::AnalyticsServices::SetSearchAds(fake);
    SearchAdsAttribution::Instance()->RequestSearchAdsAttributionData();
    // The fake holds the request until Deliver, so the answer arrives after the request has
    // returned.
    ASSERT_EQ(fake->pendingCount(), 1);
    fake->Deliver(kAttribution);
    EXPECT_EQ(engine::PlayerPrefs::GetString("SearchAdsDataKey"), kAttribution);
    EXPECT_TRUE(SearchAdsAttribution::Data().has_value());
}

TEST_F(SearchAdsAttributionTest, AnAnswerAfterTheStoreIsGoneIsDropped) {
    auto fake = std::make_shared<platform::FakeSearchAdsAttributionService>();
    platform::AnalyticsServices::SetSearchAds(fake);
    SearchAdsAttribution* store = SearchAdsAttribution::Instance();
    store->RequestSearchAdsAttributionData();
    engine::Destroy(store->gameObject());
    // Lets a frame pass so that the destruction is complete before the answer arrives.
    Step();
    // The request is still pending in the fake although its store is gone; the late answer must
    // neither touch the dead object nor write the preferences.
    fake->Deliver(kAttribution);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("SearchAdsDataKey"));
    EXPECT_FALSE(SearchAdsAttribution::Data().has_value());
}

}  // namespace
