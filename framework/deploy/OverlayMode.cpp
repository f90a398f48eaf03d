/*
 * Converts the overlay mode to and from its settings text.
 */
#include "framework/deploy/OverlayMode.h"

#include "framework/deploy/SettingsParse.h"

namespace Tov::Deploy::Runtime {

std::string ToString(OverlayMode mode) {
    switch (mode) {
        case OverlayMode::Full:
            return "Full";
        case OverlayMode::SettingsPageOnly:
            return "SettingsPageOnly";
    }
    return std::to_string(static_cast<int>(mode));
}

bool TryParseOverlayMode(const std::string& text, OverlayMode& mode) {
    int value = 0;
    // The pairs repeat the enum's numbers and must change with them: "SettingsPageOnly" gives 1,
    // which is cast back. A refused text leaves mode untouched.
    if (!SettingsParse::TryParseMember(text, {{"Full", 0}, {"SettingsPageOnly", 1}}, value))
        return false;
    mode = static_cast<OverlayMode>(value);
    return true;
}

}  // namespace Tov::Deploy::Runtime
