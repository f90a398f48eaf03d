/*
 * Reports orientation and tablet class from the engine's screen, platform and device model values.
 */
#include "ads/utils/TovAdUtils.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/render/Screen.h"

namespace Tov::Advertisement::Utils {

using engine::Application;
using engine::Screen;

bool TovAdUtils::IsGameInLandscape() {
    auto p = Application::platform();
    if (p == Application::Platform::Android || p == Application::Platform::IPhone) {
        auto o = Screen::orientation();
        // A device held upright still counts as landscape if the game may rotate to it.
        return o == engine::ScreenOrientation::LandscapeLeft || o == engine::ScreenOrientation::LandscapeRight ||
               Screen::autorotateToLandscapeLeft() || Screen::autorotateToLandscapeRight();
    }
    return Screen::width() > Screen::height();
}

bool TovAdUtils::IsTablet() {
    if (Application::platform() == Application::Platform::Android) return DeviceDiagonalSizeInInches() >= MinTabletScreenSize;
    return engine::SystemInfo::deviceModel().find("iPad") != std::string::npos;
}

// Divides pixels by dots per inch: 1920 by 1200 at 320 gives 6 by 3.75 inches, a diagonal of about
// 7.1, which IsTablet accepts against 6.5.
float TovAdUtils::DeviceDiagonalSizeInInches() {
    float dpi = Screen::dpi();
    float w = static_cast<float>(Screen::width()) / dpi;
    float h = static_cast<float>(Screen::height()) / dpi;
    return std::sqrt(w * w + h * h);
}

}  // namespace Tov::Advertisement::Utils
