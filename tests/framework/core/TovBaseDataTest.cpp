/*
 * Checks how a JSON resource becomes the runtime record that the framework's modules share. The
 * fixture points the resource folder at a temporary place and installs a fake advertising
 * identifier service, so a test first writes the resource and then calls GetRuntimeCoreData. That
 * call fills the record and asks for the device identifier; the answer arrives later and
 * overwrites the device fields. Missing or broken resources must still give a usable record, with
 * one logged error that shows none of the resource's values.
 */
#include "framework/core/TovBaseData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "platform/device/AdvertisingIdentifier.h"
#include "platform/device/FakeAdvertisingIdentifier.h"
#include "tests/testing/WorldFixture.h"

namespace fs = std::filesystem;
using Tov::Base::TovBaseRuntimeCoreData;
using Tov::Base::Data::TovBaseData;

namespace {

const char* kTag = "<color=orange>TovBaseData</color>";

// Some gaps are deliberate: crossPromotionInformationData has no version and there is no
// interstitial record, which shows that defaults stay. Both analytics keys begin with SECRET, so
// one search of the log tells whether either leaked. The key "engineVerison" is spelled as the
// reader expects it.
const char* kGood = R"({
  "buildInformationData": {"commitID": "c0ffee", "platform": "Google", "planName": "Free", "environment": "Cloud",
    "bundleIdentifier": "org.example.bus", "bundleVersion": "2.3.4", "bundleVersionCode": "42",
    "engineVerison": "eng-7"},
  "baseInformationData": {"killOutgoingTraffic": true, "killParentsLock": false, "forceTestModeOn": true},
  "deviceInformationData": {"advertisingIdentifier": "from-resource", "advertisingIdentifierEnabled": true},
  "advertisementInformationData": {"enabled": true, "version": "1.0", "apiVersion": "1",
    "dataFetchingArguments": ["a", "b"], "useTestAds": true},
  "crossPromotionInformationData": {"enabled": true, "apiVersion": "3", "overlayMode": 1},
  "analyticsInformationData": {"flurryEnabled": false, "localyticsEnabled": true, "keyFlurry": "SECRETFLURRY",
    "keyLocalytics": "SECRETLOCALYTICS"}
})";

class TovBaseDataTest : public WorldTest {
protected:
    TovBaseDataTest() {
        dir_ = fs::path(dataHome()) / "resources";
        fs::create_directories(dir_);
        // The old value is copied into a string before setenv runs, since the pointer from getenv
        // may not stay valid after the variable changes.
        if (const char* old = std::getenv("BUSGAME_RESOURCES"))
            oldRoot_ = old;
        ::setenv("BUSGAME_RESOURCES", dir_.c_str(), 1);
        auto fake = std::make_unique<platform::FakeAdvertisingIdentifier>();
        // Ownership moves to the service two lines down, so the plain pointer is taken first; it
        // lets tests steer the fake afterwards.
        fake_ = fake.get();
        platform::AdvertisingIdentifier::SetService(std::move(fake));
        // Some tests count log lines exactly, so whatever was logged during set-up has to go.
        engine::Debug::ClearCapture();
    }
    // A variable that was not set is removed again and not set to an empty string, which programs
    // can tell apart. That is why oldRoot_ is optional.
    ~TovBaseDataTest() override {
        if (oldRoot_)
            ::setenv("BUSGAME_RESOURCES", oldRoot_->c_str(), 1);
        else
            ::unsetenv("BUSGAME_RESOURCES");
    }
    // Opening the stream truncates the file, so a second call in the same test replaces the
    // resource. It has to run before GetRuntimeCoreData, which reads the file.
    void WriteResource(const std::string& text) {
        std::ofstream(dir_ / "TovBaseRuntimeData.json") << text;
    }
    static bool AnyLineContains(const std::string& text) {
        for (auto& e : engine::Debug::Captured())
            if (e.message.find(text) != std::string::npos)
                return true;
        return false;
    }

    fs::path dir_;
    std::optional<std::string> oldRoot_;
    // Not owned. It must not be used once a test has installed another service.
    platform::FakeAdvertisingIdentifier* fake_ = nullptr;
};

TEST_F(TovBaseDataTest, AGoodResourceIsReadFieldByField) {
    WriteResource(kGood);
    TovBaseData reader;
    auto data = reader.GetRuntimeCoreData();
    ASSERT_TRUE(data);
    // The reader keeps the same record that it returns, not a second copy.
    EXPECT_EQ(reader.coreData, data);
    EXPECT_EQ(reader.jsonData, kGood);
    EXPECT_EQ(data->buildInformationData.platform, "Google");
    EXPECT_EQ(data->buildInformationData.bundleIdentifier, "org.example.bus");
    EXPECT_EQ(data->buildInformationData.engineVerison, "eng-7");
    EXPECT_TRUE(data->baseInformationData.killOutgoingTraffic);
    EXPECT_FALSE(data->baseInformationData.killParentsLock);
    EXPECT_TRUE(data->baseInformationData.forceTestModeOn);
    EXPECT_EQ(data->advertisementInformationData.dataFetchingArguments, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(data->advertisementInformationData.useTestAds);
    EXPECT_EQ(data->crossPromotionInformationData.overlayMode, 1);
    EXPECT_EQ(data->crossPromotionInformationData.version, "");  // missing key keeps the default
    EXPECT_FALSE(data->interstitialInformationData.enabled);    // missing record keeps the defaults
    // Flurry is off and Localytics on in the resource, so one enabled service is enough for
    // Enabled().
    EXPECT_TRUE(data->analyticsInformationData.Enabled());
    // Until the device answers, the resource's device values stand.
    EXPECT_EQ(data->deviceInformationData.advertisingIdentifier, "from-resource");

    const auto& lines = engine::Debug::Captured();
    // Exactly two lines, so any further message on a good read would fail here, one that printed a
    // key included.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].message, std::string(kTag) + ": Reading runtime core data.");
    EXPECT_EQ(lines[1].message, std::string(kTag) + ": Reading device information data.");
    EXPECT_FALSE(AnyLineContains("SECRET"));
}

TEST_F(TovBaseDataTest, NullFetchingArgumentsAreSkippedAndTheRestKept) {
    std::string text = kGood;
    const std::string plain = R"("dataFetchingArguments": ["a", "b"])";
    // The search text must match kGood to the letter. If it is not found, replace gets npos as its
    // position and throws std::out_of_range.
    text.replace(text.find(plain), plain.size(), R"("dataFetchingArguments": [null, "a", null, "b"])");
    WriteResource(text);
    TovBaseData reader;
    auto data = reader.GetRuntimeCoreData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->advertisementInformationData.dataFetchingArguments, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 0);
}

TEST_F(TovBaseDataTest, ModuleRecordsComeInTheirOrderWithTheirKeys) {
    WriteResource(kGood);
    // The reader is a temporary that dies at the end of this line; the returned handle keeps the
    // record alive.
    auto data = TovBaseData().GetRuntimeCoreData();
    auto modules = data->GetModuleInformationData();
    ASSERT_EQ(modules.size(), 4u);
    const char* keys[] = {"TovAdvertisement", "TovCrosspromotion", "TovCrosspromotion3", "TovInterstitial"};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(modules[i]->ModuleKey(), keys[i]);
    // The list points into the record and holds no copies, so the version written here shows up in
    // the record itself.
    modules[0]->version = "2.1.0_16";  // modules write into the shared record
    EXPECT_EQ(data->advertisementInformationData.version, "2.1.0_16");
}

TEST_F(TovBaseDataTest, TheAnswerFillsTheDeviceFieldsAndIgnoresItsErrorText) {
    WriteResource(kGood);
    auto data = TovBaseData().GetRuntimeCoreData();
    // The request is sent by GetRuntimeCoreData and still waits. The reader is gone by now, so the
    // answer has to find the record without it.
    EXPECT_EQ(fake_->pendingCount(), 1);
    // The resource had "from-resource" and true, so both fields visibly change. The error text
    // comes with a valid identifier and must not make it be thrown away.
    fake_->Answer("ad-id-1", false, "some error");
    EXPECT_EQ(data->deviceInformationData.advertisingIdentifier, "ad-id-1");
    EXPECT_FALSE(data->deviceInformationData.advertisingIdentifierEnabled);
}

TEST_F(TovBaseDataTest, ARefusedRequestClearsTheDeviceFieldsAtOnce) {
    WriteResource(kGood);
    // Has to be set before the record is read, because the request is made during that call. With
    // no answer to come, the fields are cleared at once and not left at the resource's values.
    fake_->refuse = true;
    auto data = TovBaseData().GetRuntimeCoreData();
    EXPECT_EQ(data->deviceInformationData.advertisingIdentifier, "");
    EXPECT_FALSE(data->deviceInformationData.advertisingIdentifierEnabled);
}

TEST_F(TovBaseDataTest, AnAnswerAfterTheRecordIsGoneIsDropped) {
    WriteResource(kGood);
    {
        TovBaseData reader;
        reader.GetRuntimeCoreData();
    }
    fake_->Answer("late", true);  // must not write into a freed record
    // There is nothing left to inspect; the test passes if the late answer does no harm.
    SUCCEED();
}

TEST_F(TovBaseDataTest, TheDesktopAnswersOnTheNextFrameWithNoIdentifier) {
    WriteResource(kGood);
    // Has to come before GetRuntimeCoreData, so that the request goes to the desktop service and
    // not to the fake.
    platform::AdvertisingIdentifier::SetService(nullptr);  // the desktop service
    auto data = TovBaseData().GetRuntimeCoreData();
    EXPECT_EQ(data->deviceInformationData.advertisingIdentifier, "from-resource");
    Step();
    EXPECT_EQ(data->deviceInformationData.advertisingIdentifier, "");
    EXPECT_FALSE(data->deviceInformationData.advertisingIdentifierEnabled);
}

TEST_F(TovBaseDataTest, AMissingResourceLogsAnErrorAndGivesDefaults) {
    TovBaseData reader;
    auto data = reader.GetRuntimeCoreData();
    // Nothing was written to the folder. The caller still gets a record with defaults and needs no
    // null check.
    ASSERT_TRUE(data);
    EXPECT_EQ(reader.jsonData, "");
    EXPECT_FALSE(data->baseInformationData.killOutgoingTraffic);
    EXPECT_FALSE(data->advertisementInformationData.enabled);
    EXPECT_FALSE(data->analyticsInformationData.Enabled());
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 1);
    EXPECT_TRUE(engine::Debug::Contains(std::string(kTag) +
                                        ": Runtime core data \"TovBaseRuntimeData\" is missing; using defaults."));
}

struct MalformedCase {
    const char* name;
    const char* text;
    bool killOutgoingTraffic;  // what a well-typed field next to the fault reads as
};

TEST_F(TovBaseDataTest, AMalformedResourceLogsAnErrorWithoutValues) {
    // The first text breaks off inside a string, so the whole document is lost and
    // killOutgoingTraffic reads false although the text says true. In the third only flurryEnabled
    // has the wrong type, so its neighbour keeps true. Each text holds the secret, so a message
    // quoting the input would be caught.
    const MalformedCase cases[] = {
        {"not JSON", R"({"baseInformationData": {"killOutgoingTraffic": true}, "analyticsInformationData": {"keyFlurry": "SECRETFLURRY)",
         false},
        {"not an object", R"(["SECRETFLURRY"])", false},
        {"wrong-typed field",
         R"({"baseInformationData": {"killOutgoingTraffic": true},
             "analyticsInformationData": {"flurryEnabled": "SECRETFLURRY", "keyFlurry": "SECRETFLURRY"}})",
         true},
    };
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared in each pass, so that the count of 1 below belongs to this case alone.
        engine::Debug::ClearCapture();
        WriteResource(c.text);
        auto data = TovBaseData().GetRuntimeCoreData();
        ASSERT_TRUE(data);
        EXPECT_EQ(data->baseInformationData.killOutgoingTraffic, c.killOutgoingTraffic);
        EXPECT_FALSE(data->analyticsInformationData.flurryEnabled);
        EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 1);
        EXPECT_TRUE(AnyLineContains(std::string(kTag) + ": Runtime core data \"TovBaseRuntimeData\" is malformed ("));
        EXPECT_FALSE(AnyLineContains("SECRET"));
    }
}

TEST(TovBaseRuntimeDataResource, ThePackagedDesktopConfigurationReadsCleanly) {
    // Reads the packaged file from a folder fixed at build time, not from the one the environment
    // variable names, and calls the parser directly without a world.
    std::ifstream in(fs::path(BUSGAME_RESOURCES_DIR) / "TovBaseRuntimeData.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A stream on a missing file throws nothing and just yields empty text, so this check
    // separates a wrong path from bad contents.
    ASSERT_FALSE(text.empty());
    TovBaseRuntimeCoreData data;
    std::string error;
    EXPECT_EQ(TovBaseRuntimeCoreData::FromJson(text, data, &error), TovBaseRuntimeCoreData::JsonReadResult::Read)
        << error;
    // From here on the packaged settings are pinned, so changing one of these in the resource
    // means changing it here too.
    EXPECT_TRUE(data.advertisementInformationData.enabled);
    EXPECT_TRUE(data.crossPromotionInformationData.enabled);
    EXPECT_EQ(data.crossPromotionInformationData.overlayMode, 0);
    EXPECT_FALSE(data.baseInformationData.killOutgoingTraffic);
    EXPECT_FALSE(data.analyticsInformationData.Enabled());
}

}  // namespace
