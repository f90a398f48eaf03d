/*
 * Turns the device's language name into a framework language. The engine's name comes first, then
 * the Android display language, then English. Chinese and English are split further by the locale,
 * and other names are looked up in the language table.
 */
#include "framework/language/TovBaseLanguageChecker.h"

#include "engine/core/Strings.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string_view>

#include "framework/core/TovLogger.h"
#include "platform/language/DeviceLanguage.h"

namespace Tov::Base::Language::Services {

namespace {

std::string Lower(const std::string& s) { return engine::ToLowerAscii(s); }

bool Contains(const std::string& s, std::string_view part) {
    return s.find(part) != std::string::npos;
}

bool EndsWithAny(const std::string& s, std::initializer_list<std::string_view> endings) {
    return std::any_of(endings.begin(), endings.end(), [&](std::string_view e) { return s.ends_with(e); });
}

}  // namespace

const std::string& TovBaseLanguageChecker::LogTag() {
    static const std::string tag = TovLogger::ColorTag("magenta", "TovBaseLanguageChecker");
    return tag;
}

// A missing value becomes an empty string, which GetLanguage treats as no answer.
std::string TovBaseLanguageChecker::GetAndroidLanguageString() {
    std::optional<std::string> language = platform::DeviceLanguage::Service().LocaleDisplayLanguage();
    if (!language) {
        TovLogger::Log(LogTag(), "Unable to get Android language string.");
        return {};
    }
    return *language;
}

std::string TovBaseLanguageChecker::GetAndroidLocaleString() {
    std::optional<std::string> locale = platform::DeviceLanguage::Service().LocaleText();
    if (!locale) {
        TovLogger::Log(LogTag(), "Unable to get Android locale string.");
        return {};
    }
    return *locale;
}

TovBaseLanguage TovBaseLanguageChecker::GetLanguage() {
    std::string name = platform::DeviceLanguage::Service().SystemLanguage();
    if (name.empty() || Lower(name) == "unknown") {
        name = GetAndroidLanguageString();
        if (name.empty())
            name = "English";
        TovLogger::Log(LogTag(), "System language unknown. Setting language to: " + name + "\n");
    }
    // The substring tests and locale endings below are written in lower case, so both name and
    // locale are lowered first.
    name = Lower(name);

    if (Contains(name, "chinese")) {
        // The locale decides the script; the engine's own Chinese variant is not trusted.
        std::string locale = Lower(GetAndroidLocaleString());
        // Searched anywhere in the text, so "zh_tw" and "zh_hant_mo" both give Traditional. An
        // empty locale falls through to Simplified.
        if (Contains(locale, "tw") || Contains(locale, "hk") || Contains(locale, "hant"))
            return TovBaseLanguage::ChineseTraditional;
        return TovBaseLanguage::ChineseSimplified;
    }
    if (Contains(name, "english")) {
        std::string locale = Lower(GetAndroidLocaleString());
        // The region is matched at the end only, since pairs like "in" could also occur elsewhere
        // in the text. "en_ie" gives EnglishGB, "en_nz" gives EnglishAU, and "en_us" or an empty
        // locale gives plain English.
        if (EndsWithAny(locale, {"gb", "ie", "in", "za", "sg"}))
            return TovBaseLanguage::EnglishGB;
        if (EndsWithAny(locale, {"au", "nz"}))
            return TovBaseLanguage::EnglishAU;
        return TovBaseLanguage::English;
    }
    // Reached only by names without "chinese" or "english". "german" is found, while a name in its
    // own language, such as "deutsch", is not in the table and ends as English.
    if (std::optional<TovBaseLanguage> language = TovBaseLanguageParse(name))
        return *language;
    TovLogger::Log(LogTag(),
                   std::string("Unable to parse language string. Setting language to: ") + "English" + "\n");
    return TovBaseLanguage::English;
}

}  // namespace Tov::Base::Language::Services
