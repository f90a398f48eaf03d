/*
 * Turns the environment's locale into the answers of the device-language interface.
 * EnvironmentLocale picks the variable; the static functions then do the parsing on plain text,
 * each built on the one before: locale text, language name, engine name. Nothing is cached, so
 * each query reads the environment again.
 */
#include "platform/language/DesktopDeviceLanguage.h"

#include "engine/core/Strings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace platform {

namespace {

struct LanguageCode {
    std::string_view code;
    std::string_view name;
};

// ISO 639-1 codes the engine has a language for.
constexpr LanguageCode kLanguages[] = {
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"},       {"cs", "Czech"},         {"da", "Danish"},     {"de", "German"},
    {"el", "Greek"},         {"en", "English"},       {"es", "Spanish"},    {"et", "Estonian"},
    {"eu", "Basque"},        {"fi", "Finnish"},       {"fo", "Faroese"},    {"fr", "French"},
    {"he", "Hebrew"},        {"hr", "SerboCroatian"}, {"hu", "Hungarian"},  {"id", "Indonesian"},
    {"is", "Icelandic"},     {"it", "Italian"},       {"ja", "Japanese"},   {"ko", "Korean"},
    {"lt", "Lithuanian"},    {"lv", "Latvian"},       {"nb", "Norwegian"},  {"nl", "Dutch"},
    {"nn", "Norwegian"},     {"no", "Norwegian"},     {"pl", "Polish"},     {"pt", "Portuguese"},
    {"ro", "Romanian"},      {"ru", "Russian"},       {"sk", "Slovak"},     {"sl", "Slovenian"},
    {"sr", "SerboCroatian"}, {"sv", "Swedish"},       {"th", "Thai"},       {"tr", "Turkish"},
    {"uk", "Ukrainian"},     {"vi", "Vietnamese"},    {"zh", "Chinese"},
};

std::string Lower(std::string_view s) { return engine::ToLowerAscii(s); }

// Without an underscore find gives npos and the whole text is the code: "de_DE" and "de" both give
// "de".
std::string_view LanguageCodeOf(std::string_view localeText) {
    return localeText.substr(0, localeText.find('_'));
}

}  // namespace

DesktopDeviceLanguage::DesktopDeviceLanguage()
    : environment_([](const char* name) { return std::getenv(name); }) {}

DesktopDeviceLanguage::DesktopDeviceLanguage(EnvironmentReader environment)
    : environment_(std::move(environment)) {}

std::string DesktopDeviceLanguage::EnvironmentLocale() const {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // An empty reader acts like an environment with no variables set.
        const char* value = environment_ ? environment_(name) : nullptr;
        // A variable set to empty text is passed over, so an empty LC_ALL lets LC_MESSAGES decide.
        if (value && *value)
            return value;
    }
    return {};
}

std::string DesktopDeviceLanguage::LocaleTextOf(std::string_view posixLocale) {
    // Cuts at whichever comes first, the encoding or the modifier: "de_DE@euro" gives "de_DE".
    std::string_view text = posixLocale.substr(0, posixLocale.find_first_of(".@"));
    if (text == "C" || text == "POSIX")
        return {};
    return std::string(text);
}

std::string DesktopDeviceLanguage::LanguageNameOf(std::string_view posixLocale) {
    // The view points into the temporary from LocaleTextOf, which lives until this statement ends;
    // Lower copies it in time. "C" gives an empty code, which matches no table entry.
    std::string code = Lower(LanguageCodeOf(LocaleTextOf(posixLocale)));
    for (const auto& language : kLanguages)
        if (language.code == code)
            return std::string(language.name);
    return {};
}

std::string DesktopDeviceLanguage::SystemLanguageOf(std::string_view posixLocale) {
    std::string name = LanguageNameOf(posixLocale);
    if (name.empty())
        return "Unknown";
    if (name != "Chinese")
        return name;
    // Lower-cased whole, language included: "zh_TW.UTF-8" becomes "zh_tw", which contains "_tw".
    std::string region = Lower(LocaleTextOf(posixLocale));
    // The script is searched in the uncut locale, because LocaleTextOf drops a modifier:
    // "zh_CN@hant" counts as traditional although its region does not.
    bool traditional = region.find("_tw") != std::string::npos || region.find("_hk") != std::string::npos ||
                       region.find("_mo") != std::string::npos ||
                       Lower(posixLocale).find("hant") != std::string::npos;
    return traditional ? "ChineseTraditional" : "ChineseSimplified";
}

std::string DesktopDeviceLanguage::SystemLanguage() {
    return SystemLanguageOf(EnvironmentLocale());
}

std::optional<std::string> DesktopDeviceLanguage::LocaleDisplayLanguage() {
    // An unknown language is an empty string here, not nullopt, which the interface keeps for a
    // failed call.
    return LanguageNameOf(EnvironmentLocale());
}

std::optional<std::string> DesktopDeviceLanguage::LocaleText() {
    return LocaleTextOf(EnvironmentLocale());
}

}  // namespace platform
