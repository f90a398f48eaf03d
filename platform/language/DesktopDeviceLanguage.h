#pragma once
// The device language of a desktop: the POSIX locale of the environment (LC_ALL, then
// LC_MESSAGES, then LANG, the first that is set and not empty), e.g. "de_DE.UTF-8".
// The Android bridge's answers are made up from the same locale.
#include <functional>
#include <string>
#include <string_view>

#include "platform/language/IDeviceLanguage.h"

namespace platform {

class DesktopDeviceLanguage : public IDeviceLanguage {
public:
    using EnvironmentReader = std::function<const char*(const char* name)>;

    DesktopDeviceLanguage();  // reads the process environment
    explicit DesktopDeviceLanguage(EnvironmentReader environment);

    std::string SystemLanguage() override;
    std::optional<std::string> LocaleDisplayLanguage() override;
    std::optional<std::string> LocaleText() override;

    // The locale variable in effect ("" when none is set).
    std::string EnvironmentLocale() const;

    // "zh_TW.UTF-8@euro" -> "zh_TW"; "C" and "POSIX" -> "".
    static std::string LocaleTextOf(std::string_view posixLocale);
    // English name of the locale's language ("German"), "Chinese" for every Chinese locale; "" when unknown.
    static std::string LanguageNameOf(std::string_view posixLocale);
    // As the engine names it: like LanguageNameOf, but Chinese split into ChineseSimplified and
    // ChineseTraditional (Taiwan, Hong Kong, Macau or the Hant script), and "Unknown" when unknown.
    static std::string SystemLanguageOf(std::string_view posixLocale);

private:
    EnvironmentReader environment_;
};

}  // namespace platform
