#pragma once
// Works out the device language from the engine's system language and the Android
// default locale (platform::DeviceLanguage), anew on every call.
#include <string>

#include "framework/language/TovBaseLanguage.h"

namespace Tov::Base::Language::Services {

class TovBaseLanguageChecker {
public:
    static TovBaseLanguage GetLanguage();
    static const std::string& LogTag();

private:
    static std::string GetAndroidLanguageString();
    static std::string GetAndroidLocaleString();
};

}  // namespace Tov::Base::Language::Services
