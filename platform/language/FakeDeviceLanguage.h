#pragma once
// Scriptable device language for tests: answers what the fields say; a bridge answer of
// nullopt stands for a failing bridge call.
#include <string>
#include <utility>

#include "platform/language/IDeviceLanguage.h"

namespace platform {

class FakeDeviceLanguage : public IDeviceLanguage {
public:
    FakeDeviceLanguage() = default;
    FakeDeviceLanguage(std::string systemLanguage, std::optional<std::string> localeText,
                       std::optional<std::string> displayLanguage = std::string())
        : systemLanguage(std::move(systemLanguage)),
          localeText(std::move(localeText)),
          displayLanguage(std::move(displayLanguage)) {}

    std::string SystemLanguage() override {
        ++queryCount;
        return systemLanguage;
    }
    std::optional<std::string> LocaleDisplayLanguage() override { return displayLanguage; }
    std::optional<std::string> LocaleText() override { return localeText; }

    std::string systemLanguage = "English";
    std::optional<std::string> localeText = std::string("en_US");
    std::optional<std::string> displayLanguage = std::string("English");
    int queryCount = 0;
};

}  // namespace platform
