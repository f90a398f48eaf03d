/*
 * Converts the expansion file mode to and from its settings text.
 */
#include "framework/deploy/OBBMode.h"

#include "framework/deploy/SettingsParse.h"

namespace Tov::Deploy::Runtime {

std::string ToString(OBBMode mode) {
    switch (mode) {
        case OBBMode::None:
            return "None";
        case OBBMode::TextAsset:
            return "TextAsset";
        case OBBMode::Downloader:
            return "Downloader";
    }
    return std::to_string(static_cast<int>(mode));
}

bool TryParseOBBMode(const std::string& text, OBBMode& mode) {
    int value = 0;
    // The numbers must equal the enum's values, since the result is cast: "Downloader" gives 2,
    // then OBBMode::Downloader. On failure mode keeps its old value.
    if (!SettingsParse::TryParseMember(text, {{"None", 0}, {"TextAsset", 1}, {"Downloader", 2}}, value))
        return false;
    mode = static_cast<OBBMode>(value);
    return true;
}

}  // namespace Tov::Deploy::Runtime
