/*
 * Checks how locale environment variables become a system language name, a display language and a
 * locale text. A case hands its variables to the device through a lookup function, so the
 * machine's real environment plays no part. The table pins the order LC_ALL, then LC_MESSAGES,
 * then LANG, and the cutting of codeset and modifier.
 */
#include "platform/language/DesktopDeviceLanguage.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

struct DesktopCase {
    const char* name;
    std::map<std::string, std::string> environment;
    std::string systemLanguage;
    std::string displayLanguage;
    std::string localeText;
};

class DesktopDeviceLanguageTest : public ::testing::TestWithParam<DesktopCase> {};

TEST_P(DesktopDeviceLanguageTest, ReadsTheEnvironmentLocale) {
    const DesktopCase& c = GetParam();
    // An absent name yields null and an empty entry yields an empty text; both must let the next
    // variable decide. The pointers stay valid because the map belongs to the case.
    platform::DesktopDeviceLanguage device([&](const char* name) -> const char* {
        auto it = c.environment.find(name);
        return it == c.environment.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(device.SystemLanguage(), c.systemLanguage);
    EXPECT_EQ(device.LocaleDisplayLanguage(), c.displayLanguage);
    EXPECT_EQ(device.LocaleText(), c.localeText);
}

// An unrecognised code keeps its locale text: xx_YY gives Unknown with no display language, while
// C.UTF-8 leaves the text empty too.
INSTANTIATE_TEST_SUITE_P(
    Environments, DesktopDeviceLanguageTest,
    ::testing::Values(
        DesktopCase{"Lang", {{"LANG", "de_DE.UTF-8"}}, "German", "German", "de_DE"},
        DesktopCase{
            "LcAllWins", {{"LANG", "de_DE.UTF-8"}, {"LC_ALL", "sv_SE.UTF-8"}}, "Swedish", "Swedish", "sv_SE"},
        DesktopCase{"LcMessagesBeforeLang",
                    {{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR"}},
                    "French",
                    "French",
                    "fr_FR"},
        DesktopCase{"EmptyLcAllSkipped", {{"LC_ALL", ""}, {"LANG", "nl_NL"}}, "Dutch", "Dutch", "nl_NL"},
        DesktopCase{"CLocale", {{"LANG", "C.UTF-8"}}, "Unknown", "", ""},
        DesktopCase{"Nothing", {}, "Unknown", "", ""},
        DesktopCase{
            "TraditionalChinese", {{"LANG", "zh_TW.UTF-8"}}, "ChineseTraditional", "Chinese", "zh_TW"},
        DesktopCase{"SimplifiedChinese", {{"LANG", "zh_CN.GB2312"}}, "ChineseSimplified", "Chinese", "zh_CN"},
        DesktopCase{"Modifier", {{"LANG", "ca_ES.UTF-8@valencia"}}, "Catalan", "Catalan", "ca_ES"},
        DesktopCase{"EnglishIndia", {{"LANG", "en_IN"}}, "English", "English", "en_IN"},
        DesktopCase{"UnknownCode", {{"LANG", "xx_YY"}}, "Unknown", "", "xx_YY"}),
    [](const ::testing::TestParamInfo<DesktopCase>& info) { return std::string(info.param.name); });

}  // namespace
