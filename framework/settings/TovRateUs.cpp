/*
 * Opens the given address outside the application, unless the version check reports 10.3 or
 * higher; in that case it only logs and returns. Each path logs its own line, so the log shows
 * which one was taken.
 */
#include "framework/settings/TovRateUs.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "framework/settings/TovBaseVersionChecker.h"

namespace Tov::Base {

void TovRateUs::RequestNativeRateUsPopup() {}

void TovRateUs::ShowRateUsOrRequestReviewPopup(const std::string& url) {
    engine::Debug::Log("RATEUS URL: " + url);
    if (TovBaseVersionChecker::IsEqualOrHigheriOSVersionThan("10.3")) {
        engine::Debug::Log("RATEUS: NATIVE!" + url);
        return;
    }
    engine::Application::OpenURL(url);
    engine::Debug::Log("RATEUS: NORMAL!" + url);
}

}  // namespace Tov::Base
