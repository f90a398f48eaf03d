#pragma once
// Analytics switches and keys. The keys are secrets of the build: never log them.
#include <string>

namespace Tov::Base {

struct AnalyticsInformationData {
    bool flurryEnabled = false;
    bool localyticsEnabled = false;
    bool localyticsPushNotificationsEnabled = false;
    std::string keyFlurry;
    std::string keyLocalytics;

    bool Enabled() const { return flurryEnabled || localyticsEnabled; }
};

}  // namespace Tov::Base
