#pragma once
// What the language checker asks of the device: the engine's own idea of the system
// language and, through the Android bridge, the default locale. The bridge calls can
// fail; they answer nullopt then.
#include <optional>
#include <string>

namespace platform {

class IDeviceLanguage {
public:
    virtual ~IDeviceLanguage() = default;
    // The engine's system language by English name ("German", "Chinese", "ChineseTraditional"),
    // "Unknown" when the engine does not know it.
    virtual std::string SystemLanguage() = 0;
    // The default locale's display language in US English ("German"); may be empty.
    virtual std::optional<std::string> LocaleDisplayLanguage() = 0;
    // The default locale's text form, as Android prints it ("de_DE", "zh_TW_#Hant"); may be empty.
    virtual std::optional<std::string> LocaleText() = 0;
};

}  // namespace platform
