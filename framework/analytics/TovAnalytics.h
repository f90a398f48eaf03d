#pragma once
// The analytics facade. Starts the Flurry client once per run with the build's key and
// passes named events to it; Localytics events only reach the framework log. Every event
// call is ignored, silently, until Initialize has found analytics enabled, and while the
// service it targets is disabled. The analytics keys never reach a log line or a record.
// Class-wide state, main thread only; a new World starts it over.
#include <string>
#include <utility>
#include <vector>

#include "platform/analytics/FlurryRecord.h"

namespace Tov::Base {

class TovBaseRuntimeCoreData;

class TovAnalytics {
public:
    // String to string, in the order the caller lists them (the order the log shows).
    using Parameters = platform::FlurryParameters;

    // Called by the framework root's launch with its runtime configuration and the test
    // mode's current state. Also subscribes to the test-mode toggle for the rest of the run.
    static void Initialize(const TovBaseRuntimeCoreData& runtimeCoreData, bool testModeEnabled);

    static void LogEventFlurry(const std::string& name);
    static void LogEventFlurry(const std::string& name, const Parameters& pars);
    static void StartTimedEventFlurry(const std::string& name);
    static void StartTimedEventFlurry(const std::string& name, const Parameters& pars);
    static void StopTimedEventFlurry(const std::string& name);
    static void StopTimedEventFlurry(const std::string& name, const Parameters& pars);
    static void LogEventLocalytics(const std::string& eventName, const Parameters& attributes);
    static void TrySetLocalyticsCustomDimensionsForSearchAds() {}

    // The test-mode handler: the Flurry client's own logging follows test mode.
    static void OnTestModeToggled(bool enabled);

    // "key=value " per pair, "" for none.
    static std::string DictToString(const Parameters* dict);

    static bool IsInitialized();
    static bool IsFlurryEnabled();
    static bool IsLocalyticsEnabled();
    static const std::string& analyticsLogTag();

private:
    static void LogMessage(const std::string& message);
    static bool FlurryActive();
};

}  // namespace Tov::Base
