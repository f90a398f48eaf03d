/*
 * Checks what the TovAnalytics facade writes to the log and what it passes to the Flurry client.
 * The fixture installs a fake client, so a test calls Initialize, clears the fake and the captured
 * log, sends events and compares both sides. Flurry events need a started facade with Flurry
 * enabled; Localytics events have a flag of their own and end in the log. Test mode reaches the
 * facade through Initialize at first and through the toggle event afterwards.
 */
#include "framework/analytics/TovAnalytics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "framework/analytics/TovAnalyticsEvents.h"
#include "framework/core/OnTestModeToggledEvent.h"
#include "framework/core/TovBaseEventAggregator.h"
#include "framework/core/TovBaseRuntimeCoreData.h"
#include "framework/core/TovLogger.h"
#include "platform/analytics/AnalyticsServices.h"
#include "platform/analytics/FakeFlurryClient.h"
#include "tests/testing/WorldFixture.h"

using Tov::Base::TovAnalytics;
using Tov::Base::TovBaseRuntimeCoreData;
using Kind = platform::FlurryRecord::Kind;

namespace {

// Every analytics line starts with this text; AnalyticsLines uses it to tell them from other
// messages.
const std::string kTag = "<color=lightblue>TovAnalytics</color>: ";
// The two keys differ from each other and from all event texts, so finding one in a message means
// it leaked.
const std::string kFlurryKey = "FLURRY-SECRET-7Q2X";
const std::string kLocalyticsKey = "LOCALYTICS-SECRET-9Z4K";

// Both keys are filled in even for a disabled service, so only the flags decide what starts.
TovBaseRuntimeCoreData Config(bool flurry, bool localytics) {
    TovBaseRuntimeCoreData data;
    data.analyticsInformationData.flurryEnabled = flurry;
    data.analyticsInformationData.localyticsEnabled = localytics;
    data.analyticsInformationData.keyFlurry = kFlurryKey;
    data.analyticsInformationData.keyLocalytics = kLocalyticsKey;
    return data;
}

// Returns a reference to the aggregator's own event, so publishing and counting here act on the
// same subscriptions the facade uses.
auto& ToggleEvent() {
    return Tov::Base::EventAggregator::TovBaseEventAggregator::GetEvent<
        Tov::Base::EventAggregator::OnTestModeToggledEvent>();
}

std::vector<std::string> AnalyticsLines() {
    std::vector<std::string> lines;
    for (const auto& e : engine::Debug::Captured())
        if (e.message.rfind(kTag, 0) == 0)
            lines.push_back(e.message.substr(kTag.size()));
    return lines;
}

// Every event operation once, Flurry ones first.
void SendEveryKind() {
    TovAnalytics::LogEventFlurry("A");
    TovAnalytics::LogEventFlurry("B", {{"k", "v"}});
    TovAnalytics::StartTimedEventFlurry("C");
    TovAnalytics::StartTimedEventFlurry("D", {{"k", "v"}});
    TovAnalytics::StopTimedEventFlurry("C");
    // The sixth and last Flurry call: two events, two timed starts and two timed stops.
    TovAnalytics::StopTimedEventFlurry("D", {{"k", "v"}});
    TovAnalytics::LogEventLocalytics("News Page Link Tap", {{"link", "x"}});
}

class TovAnalyticsTest : public WorldTest {
protected:
    TovAnalyticsTest() {
        engine::Debug::SetStderr(false);
        // The member below is initialised before this body runs, so the fake is ready to be
        // installed. Clearing the log comes last, so setup messages are not counted.
        platform::AnalyticsServices::SetFlurry(fake);
        engine::Debug::ClearCapture();
    }

    // Kept by the fixture as well, so that tests can inspect the calls the facade made.
    std::shared_ptr<platform::FakeFlurryClient> fake = std::make_shared<platform::FakeFlurryClient>();
};

// One combination of start and flags, with what must come out on both sides when SendEveryKind
// runs.
struct GateCase {
    const char* name;
    // False skips Initialize, so the flags of that case never reach the facade.
    bool initialize;
    bool flurry;
    bool localytics;
    int flurryEventCalls;                 // events, timed starts and ends that reached the client
    std::vector<std::string> eventLines;  // analytics lines written by SendEveryKind
};

class TovAnalyticsGateTest : public TovAnalyticsTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(TovAnalyticsGateTest, SendsOnlyWhenStartedAndEnabled) {
    const GateCase& c = GetParam();
    if (c.initialize)
        TovAnalytics::Initialize(Config(c.flurry, c.localytics), false);
    // Initialize itself starts a session and writes lines; both are dropped here so that only the
    // events are measured.
    fake->Clear();
    engine::Debug::ClearCapture();

    SendEveryKind();

    // Adds up the three event kinds and leaves out session starts and log switches.
    const int eventCalls = fake->CountOf(Kind::Event) + fake->CountOf(Kind::TimedEventStarted) +
                           fake->CountOf(Kind::TimedEventEnded);
    EXPECT_EQ(eventCalls, c.flurryEventCalls);
    EXPECT_EQ(AnalyticsLines(), c.eventLines);
}

// In the order SendEveryKind sends them. Each parameter is written as "k=v" plus a space. A plain
// start has no space after its name, but a stop has one even without parameters.
const std::vector<std::string> kFlurryLines = {
    "Logging Flurry event: A\n",         "Logging Flurry event: B k=v \n",
    "Starting timed Flurry event: C\n",  "Starting timed Flurry event: D k=v \n",
    "Stopping timed Flurry event: C \n", "Stopping timed Flurry event: D k=v \n",
};
const std::string kLocalyticsLine = "Logging Localytics event: News Page Link Tap link=x \n";

// The Localytics line goes last because SendEveryKind sends that event last.
std::vector<std::string> Both() {
    std::vector<std::string> lines = kFlurryLines;
    lines.push_back(kLocalyticsLine);
    return lines;
}

// A service that is off loses its line as well as its call. With Localytics only, the six Flurry
// operations leave no trace and one line remains.
INSTANTIATE_TEST_SUITE_P(Cases, TovAnalyticsGateTest,
                         ::testing::Values(GateCase{"NotStarted", false, true, true, 0, {}},
                                           GateCase{"BothDisabled", true, false, false, 0, {}},
                                           GateCase{
                                               "LocalyticsOnly", true, false, true, 0, {kLocalyticsLine}},
                                           GateCase{"FlurryOnly", true, true, false, 6, kFlurryLines},
                                           GateCase{"BothEnabled", true, true, true, 6, Both()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TovAnalyticsTest, BothDisabledWritesNothingAndNeverSubscribes) {
    // Test mode is on here, yet with both services off it must not cause a line, a client call or
    // a subscription.
    TovAnalytics::Initialize(Config(false, false), true);
    EXPECT_FALSE(TovAnalytics::IsInitialized());
    EXPECT_TRUE(engine::Debug::Captured().empty());
    EXPECT_EQ(ToggleEvent().SubscriptionCount(), 0);
    EXPECT_TRUE(fake->calls().empty());

    // A later launch that finds analytics enabled still starts it.
    TovAnalytics::Initialize(Config(true, false), false);
    // This works only because the first call left the facade unstarted; had it counted as a start,
    // this one would be ignored.
    EXPECT_TRUE(TovAnalytics::IsInitialized());
    EXPECT_EQ(fake->CountOf(Kind::SessionStarted), 1);
}

TEST_F(TovAnalyticsTest, StartsFlurryOnceWithTheKeyAndItsLoggingOff) {
    TovAnalytics::Initialize(Config(true, true), false);
    // The repeat must change nothing: one session, one subscription and each start line once.
    TovAnalytics::Initialize(Config(true, true), false);

    ASSERT_EQ(fake->CountOf(Kind::SessionStarted), 1);
    // Holds pointers into the fake's own list, so nothing may be sent to the fake while they are
    // in use.
    std::vector<const platform::FakeFlurryClient::Call*> switches;
    for (const auto& call : fake->calls()) {
        if (call.record.kind == Kind::SessionStarted) {
            EXPECT_EQ(call.apiKey, kFlurryKey);
        }
        if (call.record.kind == Kind::LogSwitched)
            switches.push_back(&call);
    }
    // Without this, an empty list would pass the loop below with nothing checked.
    ASSERT_FALSE(switches.empty());
    for (const auto* s : switches) {
        EXPECT_FALSE(s->record.logEnabled);
    }
    EXPECT_EQ(ToggleEvent().SubscriptionCount(), 1);
    // The list is exact. Test mode is off, and switching the logging off writes no line of its
    // own.
    EXPECT_EQ(
        AnalyticsLines(),
        (std::vector<std::string>{"Initializing\n", "Starting Flurry session.\n", "Flurry key determined.\n",
                                  "Starting Localytics session.\n", "Localytics key determined.\n"}));
}

TEST_F(TovAnalyticsTest, DisabledFlurryIsAnnouncedAndNeverTouched) {
    TovAnalytics::Initialize(Config(false, true), false);
    const auto lines = AnalyticsLines();
    // Searches for the line because other start lines surround it.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Flurry is disabled.\n"), lines.end());
    EXPECT_TRUE(fake->calls().empty());  // no session, no log switch
    engine::Debug::ClearCapture();
    // Flurry is enabled this time, so a second start would show up in the fake. The first
    // configuration stays in force.
    TovAnalytics::Initialize(Config(true, false), false);  // already started: nothing
    EXPECT_TRUE(engine::Debug::Captured().empty());
    EXPECT_TRUE(fake->calls().empty());
}

TEST_F(TovAnalyticsTest, DisabledLocalyticsIsAnnounced) {
    TovAnalytics::Initialize(Config(true, false), false);
    const auto lines = AnalyticsLines();
    // The text must match letter for letter, including its wording.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Localytic are disabled.\n"), lines.end());
}

TEST_F(TovAnalyticsTest, FlurryLoggingFollowsTestMode) {
    TovAnalytics::Initialize(Config(true, false), true);
    ASSERT_FALSE(fake->calls().empty());
    // The log switch has to be the last call of the start, after the session has begun.
    EXPECT_EQ(fake->calls().back().record.kind, Kind::LogSwitched);
    EXPECT_TRUE(fake->calls().back().record.logEnabled);
    auto lines = AnalyticsLines();
    EXPECT_EQ(lines.back(), "Enabling analytics to emit logging information.\n");

    // The value to publish, and whether it should produce a line: only switching on does.
    struct Step {
        bool on;
        bool lineExpected;
    };
    // Test mode starts on, so off, on, off makes each publish a real change.
    for (Step step : {Step{false, false}, Step{true, true}, Step{false, false}}) {
        // Both sides are emptied each round, so the counts below belong to a single publish.
        engine::Debug::ClearCapture();
        fake->Clear();
        ToggleEvent().Publish(step.on);
        ASSERT_EQ(fake->calls().size(), 1u);
        EXPECT_EQ(fake->calls()[0].record.kind, Kind::LogSwitched);
        EXPECT_EQ(fake->calls()[0].record.logEnabled, step.on);
        EXPECT_EQ(AnalyticsLines().size(), step.lineExpected ? 1u : 0u);
    }
}

TEST_F(TovAnalyticsTest, TestModeLeavesFlurryAloneWhenItIsDisabled) {
    // Localytics is enabled so that the facade does start; with both off it would not, and the
    // test would show nothing about the Flurry flag.
    TovAnalytics::Initialize(Config(false, true), true);
    ToggleEvent().Publish(false);
    EXPECT_TRUE(fake->calls().empty());
}

// One facade call with the line and the client record it must produce. Each case sends the name
// "X", which the test checks itself.
struct EventCase {
    const char* name;
    // Wraps the call, so that overloads with different arguments fit into one table.
    std::function<void()> send;
    // Without the tag, which the test puts in front.
    std::string line;
    Kind kind;
    // Tells a call without parameters from one with an empty list; the parameters field is empty
    // in both.
    bool hasParameters;
    TovAnalytics::Parameters parameters;
};

class TovAnalyticsEventTest : public TovAnalyticsTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(TovAnalyticsEventTest, WritesTheLineAndCallsTheClient) {
    const EventCase& c = GetParam();
    TovAnalytics::Initialize(Config(true, false), false);
    // Removes the session start and log switch left by Initialize, so that the event is call 0.
    fake->Clear();
    engine::Debug::ClearCapture();

    c.send();

    // Counts all captured messages, not just tagged ones, so a stray line from elsewhere fails the
    // test too.
    ASSERT_EQ(engine::Debug::Captured().size(), 1u);
    EXPECT_EQ(engine::Debug::Captured()[0].type, engine::LogType::Log);
    EXPECT_EQ(engine::Debug::Captured()[0].message, kTag + c.line);
    ASSERT_EQ(fake->calls().size(), 1u);
    const auto& r = fake->calls()[0].record;
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.name, "X");
    EXPECT_EQ(r.hasParameters, c.hasParameters);
    EXPECT_EQ(r.parameters, c.parameters);
}

// "Plain" and "EmptyParameters" look alike but differ twice: the empty list sets hasParameters and
// leaves a space before the line break. "TimedStopByName" has that space although no parameters
// were given.
INSTANTIATE_TEST_SUITE_P(
    Cases, TovAnalyticsEventTest,
    ::testing::Values(EventCase{"Plain",
                                [] { TovAnalytics::LogEventFlurry("X"); },
                                "Logging Flurry event: X\n",
                                Kind::Event,
                                false,
                                {}},
                      // Caller order, not sorted: "b" before "a" stays so.
                      EventCase{"TwoParameters",
                                [] {
                                    // The pairs come out as "a=1 " and "b=2 ", so the line ends
                                    // with a space before its line break.
                                    TovAnalytics::LogEventFlurry("X", {{"a", "1"}, {"b", "2"}});
                                },
                                "Logging Flurry event: X a=1 b=2 \n",
                                Kind::Event,
                                true,
                                {{"a", "1"}, {"b", "2"}}},
                      EventCase{"CallerOrder",
                                [] {
                                    TovAnalytics::LogEventFlurry("X", {{"b", "2"}, {"a", "1"}});
                                },
                                "Logging Flurry event: X b=2 a=1 \n",
                                Kind::Event,
                                true,
                                {{"b", "2"}, {"a", "1"}}},
                      EventCase{"EmptyParameters",
                                [] { TovAnalytics::LogEventFlurry("X", {}); },
                                "Logging Flurry event: X \n",
                                Kind::Event,
                                true,
                                {}},
                      EventCase{"TimedStart",
                                [] { TovAnalytics::StartTimedEventFlurry("X"); },
                                "Starting timed Flurry event: X\n",
                                Kind::TimedEventStarted,
                                false,
                                {}},
                      EventCase{"TimedStartParameters",
                                [] {
                                    // The log and the record must both show the pair, as for a
                                    // plain event.
                                    TovAnalytics::StartTimedEventFlurry("X", {{"level", "3"}});
                                },
                                "Starting timed Flurry event: X level=3 \n",
                                Kind::TimedEventStarted,
                                true,
                                {{"level", "3"}}},
                      EventCase{"TimedStopByName",
                                [] { TovAnalytics::StopTimedEventFlurry("X"); },
                                "Stopping timed Flurry event: X \n",
                                Kind::TimedEventEnded,
                                false,
                                {}},
                      EventCase{"TimedStopParameters",
                                [] {
                                    // No start of "X" was sent before, so the facade passes a stop
                                    // on without looking for a matching start.
                                    TovAnalytics::StopTimedEventFlurry("X", {{"done", "yes"}});
                                },
                                "Stopping timed Flurry event: X done=yes \n",
                                Kind::TimedEventEnded,
                                true,
                                {{"done", "yes"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TovAnalyticsTest, LocalyticsEventsOnlyReachTheLog) {
    // Flurry is enabled as well, so the silence of the fake cannot come from a disabled client.
    TovAnalytics::Initialize(Config(true, true), false);
    fake->Clear();
    engine::Debug::ClearCapture();
    TovAnalytics::LogEventLocalytics("Promo Page Game Tap", {{"game", "Bus"}, {"video", "TRUE"}});
    // An empty list is allowed and leaves just the name and a space.
    TovAnalytics::LogEventLocalytics("News Page Link Tap", {});
    EXPECT_TRUE(fake->calls().empty());
    EXPECT_EQ(AnalyticsLines(), (std::vector<std::string>{
                                    "Logging Localytics event: Promo Page Game Tap game=Bus video=TRUE \n",
                                    "Logging Localytics event: News Page Link Tap \n"}));
}

TEST_F(TovAnalyticsTest, EventsStillReachFlurryWhileTheLoggerIsOff) {
    TovAnalytics::Initialize(Config(true, false), false);
    fake->Clear();
    // Switched off after Initialize, so the start runs normally and only the event meets a silent
    // logger. The client call must not depend on the line being written.
    TovLogger::Enabled(false);
    engine::Debug::ClearCapture();
    TovAnalytics::LogEventFlurry(Tov::Base::TovAnalyticsEvents::ParentsLockShow);
    EXPECT_TRUE(engine::Debug::Captured().empty());
    ASSERT_EQ(fake->calls().size(), 1u);
    // The constant's text differs from its own name; the client receives the text.
    EXPECT_EQ(fake->calls()[0].record.name, "Lock_Show");
}

TEST_F(TovAnalyticsTest, TheKeysNeverReachTheLog) {
    // Test mode is on and both services are enabled, so that as many kinds of line as possible are
    // produced before the search.
    TovAnalytics::Initialize(Config(true, true), true);
    SendEveryKind();
    ToggleEvent().Publish(false);
    ToggleEvent().Publish(true);
    // Guards the loop, which would pass on an empty capture.
    ASSERT_FALSE(engine::Debug::Captured().empty());
    for (const auto& e : engine::Debug::Captured()) {
        EXPECT_EQ(e.message.find(kFlurryKey), std::string::npos) << e.message;
        EXPECT_EQ(e.message.find(kLocalyticsKey), std::string::npos) << e.message;
    }
}

// Null and an empty list both give an empty text, so the space after the name in lines such as "X
// \n" is not made here. An empty value keeps its equals sign: "b" with no text becomes "b= ".
TEST_F(TovAnalyticsTest, DictToString) {
    EXPECT_EQ(TovAnalytics::DictToString(nullptr), "");
    TovAnalytics::Parameters none;
    EXPECT_EQ(TovAnalytics::DictToString(&none), "");
    TovAnalytics::Parameters two = {{"a", "1"}, {"b", ""}};
    EXPECT_EQ(TovAnalytics::DictToString(&two), "a=1 b= ");
}

}  // namespace
