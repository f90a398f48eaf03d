/*
 * Gates analytics events on a shared state that Initialize() fills from the runtime configuration.
 * An event call first checks that state, then writes a log line, and the Flurry calls go on to the
 * platform client. Initialize() must have completed before events pass. Test mode reaches the
 * client's logging through OnTestModeToggled(), both at start-up and on later toggles.
 */
#include "framework/analytics/TovAnalytics.h"

#include "engine/core/World.h"
#include "framework/core/OnTestModeToggledEvent.h"
#include "framework/core/TovBaseEventAggregator.h"
#include "framework/core/TovBaseRuntimeCoreData.h"
#include "framework/core/TovLogger.h"
#include "platform/analytics/AnalyticsServices.h"

namespace Tov::Base {

namespace {

struct AnalyticsState {
    std::string keyFlurry;
    bool isFlurryEnabled = false;
    bool isLocalyticsEnabled = false;
    bool isInitialized = false;
};

// The reset hook puts all four fields back to their defaults, after which Initialize() can run in
// full again.
AnalyticsState& S() {
    static AnalyticsState state;
    static const bool registered = [] {
        engine::ResetRegistry::Add([] { state = AnalyticsState{}; });
        return true;
    }();
    (void)registered;
    return state;
}

platform::IFlurryClient& Flurry() {
    return platform::AnalyticsServices::Flurry();
}

}  // namespace

const std::string& TovAnalytics::analyticsLogTag() {
    static const std::string tag = TovLogger::ColorTag("lightblue", "TovAnalytics");
    return tag;
}

void TovAnalytics::LogMessage(const std::string& message) {
    TovLogger::Log(analyticsLogTag(), message + "\n");
}

bool TovAnalytics::IsInitialized() {
    return S().isInitialized;
}

bool TovAnalytics::IsFlurryEnabled() {
    return S().isFlurryEnabled;
}

bool TovAnalytics::IsLocalyticsEnabled() {
    return S().isLocalyticsEnabled;
}

// Both flags are needed: the enabled flag is set early in Initialize(), before the session has
// started.
bool TovAnalytics::FlurryActive() {
    return S().isInitialized && S().isFlurryEnabled;
}

void TovAnalytics::Initialize(const TovBaseRuntimeCoreData& runtimeCoreData, bool testModeEnabled) {
    auto& s = S();
    // A repeated call stops here, so neither the session nor the subscription below is started
    // twice.
    if (s.isInitialized)
        return;
    const AnalyticsInformationData& data = runtimeCoreData.analyticsInformationData;
    // Returning without setting isInitialized leaves a later call free to try again with other
    // data.
    if (!data.Enabled())
        return;

    LogMessage("Initializing");
    s.isFlurryEnabled = data.flurryEnabled;
    s.isLocalyticsEnabled = data.localyticsEnabled;

    // The keys are secrets of the build: the lines say a key was found, never which.
    if (!s.isFlurryEnabled) {
        LogMessage("Flurry is disabled.");
    } else {
        LogMessage("Starting Flurry session.");
        s.keyFlurry = data.keyFlurry;
        LogMessage("Flurry key determined.");
        // Client logging is off while the session starts; the OnTestModeToggled() call below then
        // sets it to match test mode.
        Flurry().SetLogEnabled(false);
        Flurry().StartSession(s.keyFlurry);
    }

    if (!s.isLocalyticsEnabled) {
        LogMessage("Localytic are disabled.");
    } else {
        LogMessage("Starting Localytics session.");
        LogMessage("Localytics key determined.");
    }

    EventAggregator::TovBaseEventAggregator::GetEvent<EventAggregator::OnTestModeToggledEvent>().Subscribe(
        EventAggregator::OnTestModeToggledEvent::EventAction(&TovAnalytics::OnTestModeToggled));
    // The subscription only reports later toggles, so the current state has to be applied by hand.
    OnTestModeToggled(testModeEnabled);

    // Set last, so an event logged while start-up is still under way is ignored.
    s.isInitialized = true;
}

void TovAnalytics::OnTestModeToggled(bool enabled) {
    if (enabled)
        LogMessage("Enabling analytics to emit logging information.");
    // Tests the enabled flag alone and not FlurryActive(), because Initialize() calls this before
    // isInitialized is set; the stricter test would skip the client at start-up.
    if (S().isFlurryEnabled)
        Flurry().SetLogEnabled(enabled);
}

std::string TovAnalytics::DictToString(const Parameters* dict) {
    std::string text;
    if (!dict)
        return text;
    // The pairs (level, 3) and (mode, easy) give "level=3 mode=easy ", with the trailing space
    // kept.
    for (const auto& [key, value] : *dict) text += key + "=" + value + " ";
    return text;
}

void TovAnalytics::LogEventFlurry(const std::string& name) {
    if (!FlurryActive())
        return;
    LogMessage("Logging Flurry event: " + name);
    // The null pointer stands for an event without parameters, and the final false marks it as
    // untimed.
    Flurry().LogEvent(name, nullptr, false);
}

void TovAnalytics::LogEventFlurry(const std::string& name, const Parameters& pars) {
    if (!FlurryActive())
        return;
    LogMessage("Logging Flurry event: " + name + " " + DictToString(&pars));
    Flurry().LogEvent(name, &pars, false);
}

void TovAnalytics::StartTimedEventFlurry(const std::string& name) {
    if (!FlurryActive())
        return;
    LogMessage("Starting timed Flurry event: " + name);
    // The final true makes the event timed. It runs until StopTimedEventFlurry() is called with
    // the same name.
    Flurry().LogEvent(name, nullptr, true);
}

void TovAnalytics::StartTimedEventFlurry(const std::string& name, const Parameters& pars) {
    if (!FlurryActive())
        return;
    LogMessage("Starting timed Flurry event: " + name + " " + DictToString(&pars));
    Flurry().LogEvent(name, &pars, true);
}

void TovAnalytics::StopTimedEventFlurry(const std::string& name) {
    if (!FlurryActive())
        return;
    LogMessage("Stopping timed Flurry event: " + name + " " + DictToString(nullptr));
    Flurry().EndTimedEvent(name, nullptr);
}

void TovAnalytics::StopTimedEventFlurry(const std::string& name, const Parameters& pars) {
    if (!FlurryActive())
        return;
    LogMessage("Stopping timed Flurry event: " + name + " " + DictToString(&pars));
    // The parameters are passed as a pointer to the caller's own list, so no copy is made here.
    Flurry().EndTimedEvent(name, &pars);
}

// No client is called: once the checks pass, the log line is the whole effect.
void TovAnalytics::LogEventLocalytics(const std::string& eventName, const Parameters& attributes) {
    if (!S().isInitialized || !S().isLocalyticsEnabled)
        return;
    LogMessage("Logging Localytics event: " + eventName + " " + DictToString(&attributes));
}

}  // namespace Tov::Base
