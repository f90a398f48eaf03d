/*
 * Feeds the build checker JSON resources and checks the data it settles on and the log it writes.
 * WriteSettings puts a file into a resource folder that BUSGAME_RESOURCES points to, and the first
 * getter called reads it; the result is then kept, so the file must be written before that call. A
 * usable file gives its own values, while one field that cannot be filled replaces the whole set
 * with placeholder data. Most inputs are a valid resource with a single value changed by GoodWith.
 */
#include "framework/deploy/BuildChecker.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "tests/testing/WorldFixture.h"

namespace fs = std::filesystem;
using Tov::Deploy::Runtime::BuildChecker;
using Tov::Deploy::Runtime::OBBMode;
using Tov::Deploy::Runtime::OverlayMode;
namespace Platforms = Tov::Deploy::Platforms;

namespace {

// Keys and raw JSON values of a complete, valid resource.
const std::vector<std::pair<std::string, std::string>> kGoodEntries = {
    {"EngineVersion", "\"eng-7\""},
    {"VCSVersion", "\"abc123\""},
    {"Platform", "\"Google\""},
    {"Plan", "\"AmazonFreeTime\""},
    {"BuildEnvironment", "\"Cloud\""},
    {"BundleVersion", "\"2.3.4\""},
    {"BundleIdentifier", "\"org.example.bus\""},
    {"BundleVersionCode", "\"42\""},
    {"OverlayMode", "\"SettingsPageOnly\""},
    {"AdvertisementEnabled", "\"True\""},
    {"OBBMode", "\"Downloader\""},
    {"OBBVersion", "\"9\""},
};

// The good resource with one key's raw JSON value replaced (nullopt drops the key).
std::string GoodWith(const std::string& key = "", const std::optional<std::string>& rawValue = std::nullopt) {
    std::string text = "{";
    bool first = true;
    for (const auto& [k, v] : kGoodEntries) {
        // The key is skipped before the separator is written and before first changes, so dropping
        // EngineVersion, the first entry, leaves no stray comma.
        if (k == key && !rawValue)
            continue;
        text += first ? "\n  " : ",\n  ";
        first = false;
        // The value is inserted as raw JSON: 12 becomes a number and "12" with its quotes a text.
        // Reading *rawValue is fine here, since a matching key without a value was skipped above.
        text += "\"" + k + "\": " + (k == key ? *rawValue : v);
    }
    return text + "\n}";
}

// Built during static initialization, which works because kGoodEntries is defined earlier in this
// file and such objects are initialized in that order.
const std::string kGood = GoodWith();

// The text before and after the part of the message that differs by field. Tests compare the start
// and end, so the line break and the space after it belong to the expected text.
const char* kFillPrefix =
    "BuildChecker.Determine: There is a problem filling the build data!(BuildChecker.FillPlatformData: "
    "Fields "
    "missing or could not parse value \r\n ";
const char* kFillSuffix = ") Will use automatically generated data instead.";

// The fixture's fresh world forgets the build data of earlier tests; the resource root
// points at an empty folder of the test's own.
class BuildCheckerTest : public WorldTest {
protected:
    void SetUp() override {
        dir_ = fs::path(dataHome()) / "resources";
        fs::create_directories(dir_);
        const char* old = std::getenv("BUSGAME_RESOURCES");
        // Copied at once, because the pointer from getenv may no longer be valid after setenv. If
        // the variable was not set, oldRoot_ stays empty and TearDown removes the variable.
        if (old)
            oldRoot_ = old;
        ::setenv("BUSGAME_RESOURCES", dir_.c_str(), 1);
        engine::Debug::ClearCapture();
    }
    // The environment belongs to the process and not to the world, so a root left in place would
    // reach later tests.
    void TearDown() override {
        if (oldRoot_)
            ::setenv("BUSGAME_RESOURCES", oldRoot_->c_str(), 1);
        else
            ::unsetenv("BUSGAME_RESOURCES");
    }
    // Replaces any earlier file. The temporary stream closes at the end of the statement, so the
    // text is complete before a getter reads it.
    void WriteSettings(const std::string& text) {
        std::ofstream(dir_ / "TovRuntimeSettings.json", std::ios::binary) << text;
    }
    // Keeps the order of the lines but drops their levels; tests that care about levels count them
    // separately.
    static std::vector<std::string> Messages() {
        std::vector<std::string> out;
        for (const auto& e : engine::Debug::Captured()) out.push_back(e.message);
        return out;
    }

    fs::path dir_;
    std::optional<std::string> oldRoot_;
};

TEST_F(BuildCheckerTest, GoodResourceFillsEveryField) {
    WriteSettings(kGood);
    // This first request does the reading and logs the printout; the getters further down use the
    // kept result and add no lines.
    const BuildChecker::BuildData& d = BuildChecker::GetData();
    EXPECT_EQ(d.EngineVersion, "eng-7");
    EXPECT_EQ(d.VCSVersion, "abc123");
    EXPECT_TRUE(d.DeploymentInfo.IsGooglePlatform());
    // typeid of the dereferenced pointer gives the class of the object itself, so this checks
    // which plan was created from the name in the file.
    EXPECT_EQ(typeid(*BuildChecker::GetPlan()), typeid(Tov::Deploy::Plans::AmazonFreeTime));
    EXPECT_EQ(typeid(*BuildChecker::GetBuildEnvironment()), typeid(Tov::Deploy::BuildEnvironment::Cloud));
    EXPECT_EQ(d.BundleVersion, "2.3.4");
    EXPECT_EQ(d.BundleIdentifier, "org.example.bus");
    // The file holds the text "42", which is parsed into a number.
    EXPECT_EQ(d.BundleVersionCode, 42);
    EXPECT_EQ(d.OverlayMode, OverlayMode::SettingsPageOnly);
    EXPECT_TRUE(d.AdvertisementEnabled);
    EXPECT_EQ(d.ObbMode, OBBMode::Downloader);
    EXPECT_EQ(d.ObbVersion, 9);

    EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 0);
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Warning), 0);
    // The printout is compared letter for letter and in order. It has eleven lines for the twelve
    // fields, because BundleVersionCode is not printed.
    std::vector<std::string> expected = {
        "buildData.bundleVersion=2.3.4",
        "buildData.engineVersion=eng-7",
        "buildData.vcsVersion=abc123",
        "buildData.deploymentInfo.environment=Tov.Deploy.BuildEnvironment.Cloud",
        "buildData.deploymentInfo.platform=Tov.Deploy.Platforms.Google",
        "buildData.deploymentInfo.plan=Tov.Deploy.Plans.AmazonFreeTime",
        "buildData.advertisementpEnabled=True",
        "buildData.bundleIdentifier=org.example.bus",
        "buildData.overlayMode=SettingsPageOnly",
        "buildData.obbMode=Downloader",
        "buildData.obbVersion=9",
    };
    EXPECT_EQ(Messages(), expected);
}

// Checks all twelve fields, so a mix of file values and placeholders fails: a kept version code
// would be 42 and not 1, a kept overlay mode SettingsPageOnly and not Full.
void ExpectPlaceholderData(const BuildChecker::BuildData& d) {
    EXPECT_EQ(d.VCSVersion, "222");
    EXPECT_EQ(d.EngineVersion, BuildChecker::EngineVersionText);
    EXPECT_EQ(typeid(*d.DeploymentInfo.Platform), typeid(Platforms::Unknown));
    EXPECT_EQ(typeid(*d.DeploymentInfo.Plan), typeid(Tov::Deploy::Plans::Unknown));
    EXPECT_EQ(typeid(*d.DeploymentInfo.Environment), typeid(Tov::Deploy::BuildEnvironment::Unknown));
    EXPECT_EQ(d.BundleVersion, "111");
    EXPECT_EQ(d.BundleIdentifier, BuildChecker::PlaceholderBundleIdentifier);
    EXPECT_EQ(d.BundleVersionCode, 1);
    EXPECT_EQ(d.OverlayMode, OverlayMode::Full);
    EXPECT_FALSE(d.AdvertisementEnabled);
    EXPECT_EQ(d.ObbMode, OBBMode::None);
    EXPECT_EQ(d.ObbVersion, 1);
}

// Unreadable resources: the loader's error, the determine error, "Fake data" and the printout.
struct UnreadableCase {
    const char* label;
    std::optional<std::string> text;  // nullopt: no resource at all
};

class BuildCheckerUnreadableTest : public BuildCheckerTest,
                                   public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(BuildCheckerUnreadableTest, FallsBackToPlaceholderWithTheFullLogSequence) {
    // Without a text no file is written and the resource folder stays empty.
    if (GetParam().text)
        WriteSettings(*GetParam().text);
    // Starts with GetPlatform to show that this getter also triggers the choice. The GetData call
    // after it must add no lines, or the count below would be off.
    EXPECT_EQ(typeid(*BuildChecker::GetPlatform()), typeid(Platforms::Unknown));
    ExpectPlaceholderData(BuildChecker::GetData());

    const auto& log = engine::Debug::Captured();
    // Two errors and a warning, then the eleven lines of the printout. It also guards the indexes
    // below, which go up to 13.
    ASSERT_EQ(log.size(), 3u + 11u);
    EXPECT_EQ(log[0].type, engine::LogType::Error);
    EXPECT_EQ(log[0].message, "Failed loading runtime settings, ensure the file exists and is not corrupted");
    EXPECT_EQ(log[1].type, engine::LogType::Error);
    // rfind with position 0 can match only at the very start, so this is a starts-with test; the
    // whole message is shown if it fails.
    EXPECT_EQ(log[1].message.rfind(kFillPrefix, 0), 0u) << log[1].message;
    EXPECT_TRUE(log[1].message.ends_with(kFillSuffix)) << log[1].message;
    EXPECT_EQ(log[2].type, engine::LogType::Warning);
    EXPECT_EQ(log[2].message, "Fake data");
    EXPECT_EQ(log[3].message, "buildData.bundleVersion=111");
    EXPECT_EQ(log[4].message, std::string("buildData.engineVersion=") + BuildChecker::EngineVersionText);
    EXPECT_EQ(log[5].message, "buildData.vcsVersion=222");
    EXPECT_EQ(log[6].message, "buildData.deploymentInfo.environment=Tov.Deploy.BuildEnvironment.Unknown");
    EXPECT_EQ(log[7].message, "buildData.deploymentInfo.platform=Tov.Deploy.Platforms.Unknown");
    EXPECT_EQ(log[8].message, "buildData.deploymentInfo.plan=Tov.Deploy.Plans.Unknown");
    EXPECT_EQ(log[9].message, "buildData.advertisementpEnabled=False");
    EXPECT_EQ(log[10].message,
              std::string("buildData.bundleIdentifier=") + BuildChecker::PlaceholderBundleIdentifier);
    EXPECT_EQ(log[11].message, "buildData.overlayMode=Full");
    EXPECT_EQ(log[12].message, "buildData.obbMode=None");
    EXPECT_EQ(log[13].message, "buildData.obbVersion=1");
}

// Empty is a file without content, while Missing has no file at all. The two TopLevel cases are
// valid JSON but not objects, and they must end like a broken file.
INSTANTIATE_TEST_SUITE_P(Resources, BuildCheckerUnreadableTest,
                         ::testing::Values(UnreadableCase{"Missing", std::nullopt},
                                           UnreadableCase{"Malformed",
                                                          std::string(R"({"EngineVersion": "x",)")},
                                           UnreadableCase{"Empty", std::string("")},
                                           UnreadableCase{"TopLevelArray", std::string(R"(["Platform"])")},
                                           UnreadableCase{"TopLevelString", std::string(R"("Google")")}),
                         [](const auto& info) { return std::string(info.param.label); });

// Readable resources with one value changed: placeholder data or the parsed value.
struct ValueCase {
    const char* label;
    const char* key;
    std::optional<std::string> rawValue;  // JSON text of the value; nullopt drops the key
    // The expected outcome: true if the changed value must bring in the placeholder data, false if
    // the file's data must be kept.
    bool placeholder;
};

class BuildCheckerValueTest : public BuildCheckerTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(BuildCheckerValueTest, ParsesOrFallsBack) {
    const ValueCase& c = GetParam();
    // The changed file has to be in place before the GetData call, which reads it once.
    WriteSettings(GoodWith(c.key, c.rawValue));
    const BuildChecker::BuildData& d = BuildChecker::GetData();
    if (c.placeholder) {
        ExpectPlaceholderData(d);
        // One error only, where an unreadable file gives two: the loader succeeded and just the
        // filling failed.
        EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 1);
        EXPECT_TRUE(engine::Debug::Contains(kFillPrefix));
        EXPECT_TRUE(engine::Debug::Contains("Fake data"));
        // The loader read the file: no missing-file line.
        EXPECT_FALSE(engine::Debug::Contains("Failed loading runtime settings"));
    } else {
        EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 0);
        // None of the cases changes this key, so its value shows that the data came from the file
        // and not from the placeholder.
        EXPECT_EQ(d.BundleIdentifier, "org.example.bus");
    }
}

// Numbers must be given as text, so a bare 12 fails while "-3" passes; "2147483648" is one more
// than a signed 32-bit integer can hold. Mode names must match in case, yet a defined number such
// as "1" is accepted and "7" is not. Booleans ignore case but "yes" is refused. An unrecognized
// platform or plan name is no failure and leaves the rest of the data in use.
INSTANTIATE_TEST_SUITE_P(
    Values, BuildCheckerValueTest,
    ::testing::Values(ValueCase{"VersionCodeWithLetters", "BundleVersionCode", "\"12a\"", true},
                      ValueCase{"VersionCodeAsNumber", "BundleVersionCode", "12", true},
                      ValueCase{"VersionCodeEmpty", "BundleVersionCode", "\"\"", true},
                      ValueCase{"VersionCodeTooLarge", "BundleVersionCode", "\"2147483648\"", true},
                      ValueCase{"VersionCodeNegative", "BundleVersionCode", "\"-3\"", false},
                      ValueCase{"EngineVersionMissing", "EngineVersion", std::nullopt, true},
                      ValueCase{"BuildEnvironmentNull", "BuildEnvironment", "null", true},
                      ValueCase{"ObbVersionMissing", "OBBVersion", std::nullopt, true},
                      ValueCase{"OverlayModeWrongCase", "OverlayMode", "\"full\"", true},
                      ValueCase{"OverlayModeByNumber", "OverlayMode", "\"1\"", false},
                      ValueCase{"ObbModeUndefinedNumber", "OBBMode", "\"7\"", true},
                      ValueCase{"AdvertisementNotABoolean", "AdvertisementEnabled", "\"yes\"", true},
                      ValueCase{"AdvertisementAnyCase", "AdvertisementEnabled", "\"fALSE\"", false},
                      ValueCase{"PlatformWrongCase", "Platform", "\"google\"", false},
                      ValueCase{"PlanUnknownName", "Plan", "\"Nokia\"", false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(BuildCheckerTest, PlatformNameInWrongCaseGivesUnknownPlatformButKeepsTheRest) {
    // Differs from the valid name only in its first letter. Unlike a mode name in the wrong case,
    // this does not bring in the placeholder data.
    WriteSettings(GoodWith("Platform", "\"google\""));
    auto platform = BuildChecker::GetPlatform();
    EXPECT_EQ(typeid(*platform), typeid(Platforms::Unknown));
    EXPECT_FALSE(BuildChecker::GetData().DeploymentInfo.IsGooglePlatform());
    EXPECT_FALSE(BuildChecker::GetData().DeploymentInfo.IsAmazonPlatform());
    // The placeholder would give None here and 1 for the version code, so these two values prove
    // that the file's data was kept.
    EXPECT_EQ(BuildChecker::GetData().ObbMode, OBBMode::Downloader);
    EXPECT_EQ(BuildChecker::GetData().BundleVersionCode, 42);
}

TEST_F(BuildCheckerTest, ObbModeByNumberGivesTextAsset) {
    // The number is given as text, like the names; it selects the mode by its value.
    WriteSettings(GoodWith("OBBMode", "\"1\""));
    EXPECT_EQ(BuildChecker::GetData().ObbMode, OBBMode::TextAsset);
}

TEST_F(BuildCheckerTest, FillErrorNamesTheValueThatFailed) {
    WriteSettings(GoodWith("BundleVersionCode", "\"12a\""));
    BuildChecker::GetData();
    // The quotes are part of the search, so the error must show the value as it stands in the
    // JSON.
    EXPECT_TRUE(engine::Debug::Contains("\"12a\""));
}

TEST_F(BuildCheckerTest, SecondRequestNeverReadsTheResourceAgain) {
    WriteSettings(kGood);
    EXPECT_TRUE(BuildChecker::GetData().DeploymentInfo.IsGooglePlatform());
    engine::Debug::ClearCapture();
    // The file now names another platform. If the checker read it again, the next check would
    // fail.
    WriteSettings(GoodWith("Platform", "\"Amazon\""));
    EXPECT_TRUE(BuildChecker::GetData().DeploymentInfo.IsGooglePlatform());
    BuildChecker::GetPlatform();
    BuildChecker::GetPlan();
    BuildChecker::GetBuildEnvironment();
    // An empty capture shows that none of the four getters loaded or printed the data again.
    EXPECT_TRUE(engine::Debug::Captured().empty());
}

TEST_F(BuildCheckerTest, PlaceholderDataStaysOnceChosen) {
    // No file exists yet, so this first request settles on the placeholder data.
    EXPECT_EQ(BuildChecker::GetData().VCSVersion, "222");
    WriteSettings(kGood);
    engine::Debug::ClearCapture();
    // The good file came too late: a failed first read is kept just like a successful one.
    EXPECT_EQ(BuildChecker::GetData().VCSVersion, "222");
    EXPECT_TRUE(engine::Debug::Captured().empty());
}

TEST_F(BuildCheckerTest, ShippedResourceIsADesktopBuildWithoutStoreSteps) {
    ::setenv("BUSGAME_RESOURCES", BUSGAME_RESOURCES_DIR, 1);
    // The variable was pointed at the shipped folder before this first request, so SetUp's empty
    // folder is not used; TearDown restores the earlier value.
    const BuildChecker::BuildData& d = BuildChecker::GetData();
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 0);
    // An Unknown platform also appears in the placeholder data. Without errors and without this
    // line, the Unknown checked next comes from the shipped file itself.
    EXPECT_FALSE(engine::Debug::Contains("Fake data"));
    EXPECT_EQ(typeid(*d.DeploymentInfo.Platform), typeid(Platforms::Unknown));
    EXPECT_FALSE(d.DeploymentInfo.IsAmazonPlatform());
    EXPECT_FALSE(d.DeploymentInfo.IsGooglePlatform());
    EXPECT_EQ(d.ObbMode, OBBMode::None);
}

}  // namespace
