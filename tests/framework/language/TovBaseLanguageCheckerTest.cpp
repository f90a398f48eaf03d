/*
 * Checks how one supported language is chosen from the device's system language, locale text and
 * display language. A case installs a fake device service, asks once, and compares both the result
 * and what was logged. The table shows the locale refining Chinese and English, the display
 * language stepping in when the system language is Unknown, and English as the result when no
 * usable name is found. A separate test changes the fake between calls.
 */
#include "framework/language/TovBaseLanguageChecker.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "platform/language/DeviceLanguage.h"
#include "platform/language/FakeDeviceLanguage.h"
#include "tests/testing/WorldFixture.h"

using Tov::Base::Language::TovBaseLanguage;
using Tov::Base::Language::Services::TovBaseLanguageChecker;

namespace {

// Stands for a query that fails, which differs from an empty answer: with Unknown, a failing
// display language logs that the string could not be got, while an empty one logs that the system
// language is unknown.
const std::optional<std::string> kFails = std::nullopt;

struct CheckerCase {
    const char* name;
    std::string systemLanguage;
    std::optional<std::string> localeText;
    std::optional<std::string> displayLanguage;
    TovBaseLanguage expected;
    const char* logLine = nullptr;  // a line that must be written, tag included
};

// WithParamInterface is used instead of TestWithParam because WorldTest already brings the gtest
// base, and a second copy would be ambiguous.
class TovBaseLanguageCheckerTest : public WorldTest, public ::testing::WithParamInterface<CheckerCase> {};

TEST_P(TovBaseLanguageCheckerTest, GivesTheDeviceLanguage) {
    const CheckerCase& c = GetParam();
    platform::DeviceLanguage::SetService(
        std::make_unique<platform::FakeDeviceLanguage>(c.systemLanguage, c.localeText, c.displayLanguage));
    // Clearing comes right before the call so that lines written during set-up do not count
    // against the cases that expect silence.
    engine::Debug::ClearCapture();
    EXPECT_EQ(TovBaseLanguageChecker::GetLanguage(), c.expected);
    // A case without a log line demands an empty capture, so a new message on an ordinary path
    // fails those cases.
    if (c.logLine)
        EXPECT_TRUE(engine::Debug::Contains(TovBaseLanguageChecker::LogTag() + ": " + c.logLine))
            << "missing log line: " << c.logLine;
    else
        EXPECT_EQ(engine::Debug::Captured().size(), 0u);
}

// The locale outranks the engine's Chinese variant: ChineseTraditional with zh_CN gives
// ChineseSimplified. Unknown with en_GB first takes English from the display language and logs
// that, then the locale turns it into EnglishGB. The text 10 must be refused as a name, not read
// as an enum number.
INSTANTIATE_TEST_SUITE_P(
    Devices, TovBaseLanguageCheckerTest,
    ::testing::Values(
        CheckerCase{"German", "German", "de_DE", "German", TovBaseLanguage::German},
        CheckerCase{"NameCaseIgnored", "tURKISH", "tr_TR", "Turkish", TovBaseLanguage::Turkish},
        CheckerCase{"TraditionalEngineButSimplifiedLocale", "ChineseTraditional", "zh_CN", "Chinese",
                    TovBaseLanguage::ChineseSimplified},
        CheckerCase{"HantScript", "Chinese", "zh_TW_#Hant", "Chinese", TovBaseLanguage::ChineseTraditional},
        CheckerCase{"HongKong", "ChineseSimplified", "zh_HK", "Chinese", TovBaseLanguage::ChineseTraditional},
        CheckerCase{"ChineseWithFailingLocale", "Chinese", kFails, "Chinese",
                    TovBaseLanguage::ChineseSimplified, "Unable to get Android locale string."},
        CheckerCase{"EnglishIndia", "English", "en_IN", "English", TovBaseLanguage::EnglishGB},
        CheckerCase{"EnglishIreland", "English", "en_IE", "English", TovBaseLanguage::EnglishGB},
        CheckerCase{"EnglishNewZealand", "English", "en_NZ", "English", TovBaseLanguage::EnglishAU},
        CheckerCase{"EnglishUS", "English", "en_US", "English", TovBaseLanguage::English},
        CheckerCase{"EnglishEmptyLocale", "English", "", "English", TovBaseLanguage::English},
        CheckerCase{"Polish", "Polish", "pl_PL", "Polish", TovBaseLanguage::English,
                    "Unable to parse language string. Setting language to: English\n"},
        CheckerCase{"UnknownTakesDisplayLanguage", "Unknown", "fr_FR", "French", TovBaseLanguage::French,
                    "System language unknown. Setting language to: French\n"},
        CheckerCase{"UnknownWithEnglishLocale", "Unknown", "en_GB", "English", TovBaseLanguage::EnglishGB,
                    "System language unknown. Setting language to: English\n"},
        CheckerCase{"UnknownAndBridgeFails", "Unknown", kFails, kFails, TovBaseLanguage::English,
                    "Unable to get Android language string."},
        CheckerCase{"UnknownAndEmptyDisplay", "Unknown", "", "", TovBaseLanguage::English,
                    "System language unknown. Setting language to: English\n"},
        CheckerCase{"NumberIsNoLanguage", "10", "", "", TovBaseLanguage::English,
                    "Unable to parse language string. Setting language to: English\n"}),
    [](const ::testing::TestParamInfo<CheckerCase>& info) { return std::string(info.param.name); });

class TovBaseLanguageCheckerLogTest : public WorldTest {};

TEST_F(TovBaseLanguageCheckerLogTest, AskedAnewOnEveryCall) {
    auto fake = std::make_unique<platform::FakeDeviceLanguage>("German", "de_DE", "German");
    // Ownership moves to the service below, so this pointer is good only while that service stays
    // installed.
    platform::FakeDeviceLanguage* device = fake.get();
    platform::DeviceLanguage::SetService(std::move(fake));
    EXPECT_EQ(TovBaseLanguageChecker::GetLanguage(), TovBaseLanguage::German);
    device->systemLanguage = "Swedish";
    EXPECT_EQ(TovBaseLanguageChecker::GetLanguage(), TovBaseLanguage::Swedish);
}

}  // namespace
