/*
 * Builds a TovBase root from a written configuration, launches it with two fake modules and checks
 * events, log lines and order. Creating the root keeps the proxies of enabled modules; launching
 * loads them, and the launch completes once no module is left to announce its key through the
 * event aggregator, or when the time-out passes. The fakes, the file-wide call list and the
 * captured log record what happened. Proxies and the configuration file must be in place before
 * the root is first asked for.
 */
#include "framework/core/TovBase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/core/ITovBaseModuleProxy.h"
#include "framework/core/OnDataFetchFailureEvent.h"
#include "framework/core/OnDataFetchNotAllowedEvent.h"
#include "framework/core/OnModuleInitializedEvent.h"
#include "framework/core/OnModuleOnScreenEvent.h"
#include "framework/core/OnUtilitiesAndModulesLaunchedEvent.h"
#include "framework/core/TovBaseEventAggregator.h"
#include "framework/core/TovBaseModuleProxyManager.h"
#include "framework/core/TovBaseReflectionHelper.h"
#include "framework/core/TovLogger.h"
#include "framework/core/appgroup/TovBaseAppGroupManager.h"
#include "framework/fetch/TovBaseDataFetcher.h"
#include "framework/testmode/TestModeClasses.h"
#include "framework/testmode/TovBaseTestMode.h"
#include "tests/testing/WorldFixture.h"

namespace fs = std::filesystem;
using namespace Tov::Base;
using namespace Tov::Base::EventAggregator;

namespace {

// Global because the root makes the fakes through factories, leaving a test no handle to them. The
// fixture's constructor resets this and the flag below, as both outlive a single test.
std::vector<std::string> calls;
bool adsOnScreen = false;

// Subscribers run inside Publish, so a test can check the outcome on the very next line.
void Announce(const std::string& key) {
    TovBaseEventAggregator::GetEvent<OnModuleInitializedEvent>().Publish(key);
}

// Announces itself inside its load call, as the advertisement module does.
class FakeAdvertisement : public ITovBaseModuleProxy {
public:
    void LoadAndInitializeModule() override {
        // Recorded before announcing, because the announcement may complete the launch in the same
        // call and put its own entry in the list.
        calls.push_back("load TovAdvertisement");
        Announce("TovAdvertisement");
    }
    std::string GetModuleKey() const override { return "TovAdvertisement"; }
    bool IsModuleOnScreen() const override { return adsOnScreen; }
};

// Announces itself later (after its scenes would have loaded): the test does it.
class FakeCrossPromotion : public ITovBaseModuleProxy {
public:
    // Only records the call, so the launch stays pending until a test announces the key or the
    // time-out ends it.
    void LoadAndInitializeModule() override { calls.push_back("load TovCrosspromotion"); }
    // Differs from the name the proxy is registered under, CPLoader. Announcements, log lines and
    // the kept list go by this key.
    std::string GetModuleKey() const override { return "TovCrosspromotion"; }
    bool IsModuleOnScreen() const override { return false; }
};

// Counts the root's launched event; may be destroyed to check it is then skipped.
class LaunchListener : public engine::Behaviour {
public:
    // Counts completions, not launch calls: a late or repeated announcement with nothing pending
    // raises it again.
    int launched = 0;
    std::vector<std::string> onScreen;
    void OnLaunched() { launched++; }
    void OnIsOnScreen(const std::string& key, bool on) { onScreen.push_back(key + (on ? " on" : " off")); }
};

struct Config {
    bool ads = false;
    bool crossPromotion = false;
    bool killOutgoingTraffic = false;
    bool forceTestModeOn = true;  // keeps the framework log on, so the lines can be read
};

// Two further module sections are enabled whatever the config says. No proxy is registered for
// them here, so the kept list stays empty when ads and cross-promotion are both off.
std::string ConfigJson(const Config& c) {
    auto b = [](bool v) { return v ? "true" : "false"; };
    return std::string(
               R"({"buildInformationData": {"platform": "Linux", "bundleIdentifier": "org.example.bus"},)") +
           R"("baseInformationData": {"killOutgoingTraffic": )" + b(c.killOutgoingTraffic) +
           R"(, "forceTestModeOn": )" + b(c.forceTestModeOn) + "}," +
           R"("advertisementInformationData": {"enabled": )" + b(c.ads) + "}," +
           R"("crossPromotionInformationData": {"enabled": )" + b(c.crossPromotion) +
           R"(, "apiVersion": "1"},)" + R"("crossPromotion3InformationData": {"enabled": true},)" +
           R"("interstitialInformationData": {"enabled": true}})";
}

// Counts lines, not occurrences, and matches any part of a line, so a text must be long enough to
// tell similar messages apart.
int CountLog(const std::string& text) {
    int n = 0;
    for (auto& e : engine::Debug::Captured())
        if (e.message.find(text) != std::string::npos)
            n++;
    return n;
}

// Index of the first captured line holding text, or -1.
int IndexOf(const std::string& text) {
    const auto& lines = engine::Debug::Captured();
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].message.find(text) != std::string::npos)
            return static_cast<int>(i);
    return -1;
}

class TovBaseTest : public WorldTest {
protected:
    TovBaseTest() {
        resources_ = fs::path(dataHome()) / "resources";
        fs::create_directories(resources_);
        ::setenv("BUSGAME_RESOURCES", resources_.c_str(), 1);
        // Must come before Root, because the root picks its proxies while it is being created.
        TovBaseReflectionHelper::RegisterModuleProxy("TovAdvertisement", 10,
                                                     [] { return std::make_unique<FakeAdvertisement>(); });
        TovBaseReflectionHelper::RegisterModuleProxy("CPLoader", 20,
                                                     [] { return std::make_unique<FakeCrossPromotion>(); });
        Tov::Base::TestMode::RegisterFrameworkTestModeClasses();
        calls.clear();
        adsOnScreen = false;
        // The exact counts in the tests only hold if lines from earlier tests and from the set-up
        // above are gone.
        engine::Debug::ClearCapture();
    }
    ~TovBaseTest() override {
        // Prints the captured log on failure only, since most expectations here rest on its lines.
        if (HasFailure())
            for (auto& e : engine::Debug::Captured()) std::cerr << "log: " << e.message << "\n";
        // The registry is static and outlives the fixture, so both entries are taken out before
        // the next test registers them again.
        TovBaseReflectionHelper::UnregisterModuleProxy("TovAdvertisement");
        TovBaseReflectionHelper::UnregisterModuleProxy("CPLoader");
        ::unsetenv("BUSGAME_RESOURCES");
    }

    // A braced list fills Config in field order: {true, false, true} means ads on, cross-promotion
    // off, outgoing traffic killed, and test mode left at its default of on.
    TovBase* Root(const Config& config) {
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before the next line creates the root that reads it.
        std::ofstream(resources_ / "TovBaseRuntimeData.json") << ConfigJson(config);
        TovBase* root = TovBase::Instance();
        // Made after the root, so the listener hears launches but nothing raised during creation.
        listener = engine::GameObject::Create("Listener")->AddComponent<LaunchListener>();
        root->OnUtilitiesAndModulesLaunched.Add(listener, &LaunchListener::OnLaunched);
        root->OnIsOnScreen.Add(listener, &LaunchListener::OnIsOnScreen);
        // The unary plus turns the captureless lambda into a plain function pointer. This
        // subscription has no owner object, unlike the two above, which are tied to the listener.
        TovBaseEventAggregator::GetEvent<OnUtilitiesAndModulesLaunchedEvent>().Subscribe(
            OnUtilitiesAndModulesLaunchedEvent::EventAction(+[] { calls.push_back("launched event"); }));
        return root;
    }

    fs::path resources_;
    LaunchListener* listener = nullptr;
};

struct LaunchCase {
    const char* name;
    bool ads;
    bool crossPromotion;
    std::vector<std::string> keptProxies;
    // True when no kept module is still pending as the launch call returns, which here means
    // cross-promotion is off.
    bool completesInsideTheCall;
};

// The test library finds this by its name and argument type, and prints the case name in failure
// messages instead of raw bytes.
void PrintTo(const LaunchCase& c, std::ostream* os) {
    *os << c.name;
}

class TovBaseLaunchTable : public TovBaseTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(TovBaseLaunchTable, KeepsTheEnabledProxiesAndCompletesWhenAllHaveAnnounced) {
    const LaunchCase& c = GetParam();
    TovBase* root = Root({c.ads, c.crossPromotion});
    std::vector<std::string> kept;
    // Read before the launch, which shows that disabled modules are already dropped during
    // creation.
    for (auto& proxy : root->ModuleProxyManager().ModuleProxies()) kept.push_back(proxy->GetModuleKey());
    EXPECT_EQ(kept, c.keptProxies);

    root->LaunchUtilitiesAndModules();
    EXPECT_EQ(listener->launched, c.completesInsideTheCall ? 1 : 0);
    if (!c.completesInsideTheCall) {
        // The waiting line is written when an announcement leaves others pending. With both
        // modules on, the advertisement's announcement triggers it once; with cross-promotion
        // alone nothing has been announced yet, so the count is 0.
        EXPECT_EQ(CountLog("Waiting for following modules.\n\t-> TovCrosspromotion"), c.ads ? 1 : 0);
        Announce("TovCrosspromotion");
        EXPECT_EQ(listener->launched, 1);
    }
    EXPECT_EQ(CountLog("Utilities and modules launched."), 1);
    // The aggregator's launched event comes first, then the root's own.
    ASSERT_FALSE(calls.empty());
    // Being last also shows that every load call was made before the launch was declared complete.
    EXPECT_EQ(calls.back(), "launched event");
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 0);
}

// The lambda at the end names each case, which must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Modules, TovBaseLaunchTable,
    ::testing::Values(LaunchCase{"NoneEnabled", false, false, {}, true},
                      LaunchCase{"AdsOnly", true, false, {"TovAdvertisement"}, true},
                      LaunchCase{"CrossPromotionOnly", false, true, {"TovCrosspromotion"}, false},
                      LaunchCase{"Both", true, true, {"TovAdvertisement", "TovCrosspromotion"}, false}),
    [](const ::testing::TestParamInfo<LaunchCase>& info) { return std::string(info.param.name); });

TEST_F(TovBaseTest, DisabledModulesAreDroppedFromTheLastProxyToTheFirst) {
    TovBase* root = Root({false, false});
    const int cp =
        IndexOf("Removing module proxy for TovCrosspromotion. Module is disabled or its key duplicated.");
    const int ads =
        IndexOf("Removing module proxy for TovAdvertisement. Module is disabled or its key duplicated.");
    // A missing line gives -1, which would pass the comparison below. With cp at 0 or more, the
    // second check also proves that the other line exists.
    ASSERT_GE(cp, 0);
    EXPECT_GT(ads, cp);
    // With no module to wait for, the launch still completes inside the call.
    root->LaunchUtilitiesAndModules();
    EXPECT_EQ(CountLog("Could not find any enabled modules to initialize. Skipping the step. "), 1);
    EXPECT_EQ(listener->launched, 1);
}

TEST_F(TovBaseTest, BothModulesInstantiateCrossPromotionFirstAndLoadAdvertisementFirst) {
    TovBase* root = Root({true, true});
    EXPECT_LT(IndexOf("Module proxy TovCrosspromotion instantiated properly."),
              IndexOf("Module proxy TovAdvertisement instantiated properly."));
    root->LaunchUtilitiesAndModules();
    EXPECT_EQ(calls, (std::vector<std::string>{"load TovAdvertisement", "load TovCrosspromotion"}));
}

TEST_F(TovBaseTest, DuplicateAnnouncementsOnlyLogUntilNothingIsPendingThenCompleteAgain) {
    TovBase* root = Root({true, true});
    root->LaunchUtilitiesAndModules();
    // Pending is only cross-promotion at this point. The repeat writes a second log line but
    // completes nothing.
    Announce("TovAdvertisement");  // again, while cross-promotion is still pending
    EXPECT_EQ(listener->launched, 0);
    EXPECT_EQ(CountLog("Loaded and initialized a module with key TovAdvertisement"), 2);
    Announce("TovCrosspromotion");
    EXPECT_EQ(listener->launched, 1);
    // Nothing is pending, so each further announcement counts as a completion of its own. Handlers
    // of the launched event must therefore cope with being called more than once.
    Announce("TovCrosspromotion");  // after completion: a second completion
    EXPECT_EQ(listener->launched, 2);
}

TEST_F(TovBaseTest, KilledOutgoingTrafficRefusesEveryFetchAndStillCompletes) {
    TovBase* root = Root({true, false, true});
    int refused = 0;
    TovBaseEventAggregator::GetEvent<OnDataFetchNotAllowedEvent>().Subscribe(
        OnDataFetchNotAllowedEvent::EventAction(listener, "count", [&] { refused++; }));
    root->LaunchUtilitiesAndModules();
    // A second launch asks for the data again, so it is refused again, and the advertisement
    // announces itself again to complete it.
    root->LaunchUtilitiesAndModules();
    EXPECT_EQ(refused, 2);
    EXPECT_EQ(listener->launched, 2);
    EXPECT_EQ(CountLog("Outgoing traffic is not allowed. Data fetching will not start."), 2);
    // A refused fetch must leave the fetcher in its initial state, not in a failed or running one.
    EXPECT_EQ(Core::TovBaseDataFetcher::Instance()->State(),
              Core::TovBaseDataFetcher::TovBaseDataFetcherState::None);
}

TEST_F(TovBaseTest, RepeatedLaunchesRelayAnOnScreenAnnouncementOnce) {
    TovBase* root = Root({true, false});
    // If each launch subscribed the root anew, the single publish below would be logged and
    // relayed three times.
    for (int i = 0; i < 3; ++i) root->LaunchUtilitiesAndModules();
    EXPECT_EQ(listener->launched, 3);
    TovBaseEventAggregator::GetEvent<OnModuleOnScreenEvent>().Publish("TovAdvertisement", true);
    EXPECT_EQ(CountLog("Module with a key TovAdvertisement is  on the screen."), 1);
    EXPECT_EQ(listener->onScreen, (std::vector<std::string>{"TovAdvertisement on"}));
    TovBaseEventAggregator::GetEvent<OnModuleOnScreenEvent>().Publish("TovAdvertisement", false);
    // The double spaces are part of the message. They keep this text and the one above from
    // matching each other's lines.
    EXPECT_EQ(CountLog("Module with a key TovAdvertisement is  not  on the screen."), 1);
}

TEST_F(TovBaseTest, IsOnScreenAsksTheProxiesAndNeverCreatesARoot) {
    // Asked before any root exists. The query must answer false without making one, which the next
    // line confirms.
    EXPECT_FALSE(TovBase::IsOnScreen());
    EXPECT_EQ(engine::GameObject::Find("TovBase"), nullptr);
    Root({true, false});
    EXPECT_FALSE(TovBase::IsOnScreen());
    adsOnScreen = true;
    EXPECT_TRUE(TovBase::IsOnScreen());
    // Asked twice on purpose: each positive answer writes its own line, giving the count of 2,
    // while the earlier negative answer writes none.
    EXPECT_TRUE(TovBase::IsOnScreen());
    EXPECT_EQ(CountLog("Module with key TovAdvertisement is on screen."), 2);
}

TEST_F(TovBaseTest, ADestroyedSubscriberIsSkippedAndTheEventIsNotRaisedForNobody) {
    TovBase* root = Root({false, false});
    // Destroys the object at once, so the subscriber is gone before the launch starts. The
    // listener pointer must not be used after this.
    engine::DestroyImmediate(listener->gameObject());
    root->LaunchUtilitiesAndModules();
    // The dead subscription is removed, not just passed over, and the launch itself still
    // completes.
    EXPECT_EQ(root->OnUtilitiesAndModulesLaunched.Count(), 0);
    EXPECT_EQ(CountLog("Utilities and modules launched."), 1);
}

TEST_F(TovBaseTest, AModuleThatNeverAnnouncesItselfTimesOutWithAnErrorLine) {
    TovBase* root = Root({true, true});
    root->LaunchUtilitiesAndModules();
    // Stops at 9.5 s, half a second short of the limit; the next second passes it at 10.5 s.
    world.StepSeconds(TovBase::ModulesLaunchTimeout - 0.5f, 0.1f);
    EXPECT_EQ(listener->launched, 0);
    world.StepSeconds(1.0f, 0.1f);
    EXPECT_EQ(listener->launched, 1);
    // Names only the module still pending. The advertisement announced itself inside its load call
    // and is left out.
    EXPECT_EQ(CountLog("Modules did not initialize within 10 s: TovCrosspromotion."), 1);
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 1);
    // A late announcement is one more completion, as any announcement with nothing pending.
    Announce("TovCrosspromotion");
    EXPECT_EQ(listener->launched, 2);
}

TEST_F(TovBaseTest, AnAnnouncementInTimeStopsTheTimeOut) {
    TovBase* root = Root({true, true});
    root->LaunchUtilitiesAndModules();
    world.StepSeconds(1.0f, 0.1f);
    Announce("TovCrosspromotion");
    // Runs to 12 s after the launch, well past the limit, so a time-out still armed would raise a
    // second completion and an error line.
    world.StepSeconds(TovBase::ModulesLaunchTimeout + 1.0f, 0.1f);
    EXPECT_EQ(listener->launched, 1);
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 0);
}

TEST_F(TovBaseTest, TestModeOffSwitchesTheFrameworkLogOffDuringCreation) {
    Config config;
    config.forceTestModeOn = false;
    TovBase* root = Root(config);
    // The log is still on when creation begins and goes off once the configuration has been read.
    // The first two lines therefore appear and the closing one does not.
    EXPECT_EQ(CountLog("<color=orange>TovBase</color>: Initializing!"), 1);
    EXPECT_EQ(CountLog("Disabling test mode."), 1);
    EXPECT_EQ(CountLog("Initialization complete."), 0);
    EXPECT_FALSE(TovLogger::IsEnabled());
    root->LaunchUtilitiesAndModules();
    EXPECT_EQ(CountLog("Launching utilities and modules."), 0);
    // Only the log is silenced; the launch works as before.
    EXPECT_EQ(listener->launched, 1);
}

TEST_F(TovBaseTest, TestModeOnKeepsTheFrameworkLogOn) {
    Root({});
    EXPECT_EQ(CountLog("Test mode is enabled."), 1);
    EXPECT_EQ(CountLog("Initialization complete."), 1);
    EXPECT_TRUE(TovLogger::IsEnabled());
}

// The written configuration holds no address, so the fetch fails inside the launch call without
// blocking completion. The failure is not remembered: the second launch tries again and fails
// again.
TEST_F(TovBaseTest, ABuildWithoutBackendAddressFailsTheFetchAtOnceAndTriesAgainNextLaunch) {
    TovBase* root = Root({});
    int failures = 0;
    TovBaseEventAggregator::GetEvent<OnDataFetchFailureEvent>().Subscribe(
        OnDataFetchFailureEvent::EventAction(listener, "count", [&] { failures++; }));
    root->LaunchUtilitiesAndModules();
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(listener->launched, 1);
    root->LaunchUtilitiesAndModules();
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(CountLog("No backend address is set for this tier."), 2);
}

TEST_F(TovBaseTest, NestedReadsDuringCreationFindTheRootBeingBuilt) {
    TovBase* root = Root({});
    // Creation must leave exactly one root, the same whether reached through the accessor or
    // through its game object.
    EXPECT_EQ(TovBase::Instance(), root);
    EXPECT_EQ(TestMode::TovBaseTestMode::Instance()->IsEnabled(), true);
    EXPECT_EQ(engine::GameObject::Find("TovBase")->GetComponent<TovBase>(), root);
}

}  // namespace

namespace {

TEST_F(TovBaseTest, TheRootRunsTheAppGroupStepWhereAGroupCanExist) {
    // Set before Root, because the app group step runs during creation and depends on the
    // platform.
    engine::Application::SetPlatform(engine::Application::Platform::Editor);
    Root({});
    // The group's container stands in a folder of the persistent data: this app joins it.
    EXPECT_EQ(CountLog("Shared folder path is null. App is not part of the group: "), 0);
    EXPECT_FALSE(AppGroup::TovBaseAppGroupManager::Instance()->GetInstalledAppsList().empty());
}

TEST_F(TovBaseTest, TheAppGroupStepIsSilentOnTheDesktop) {
    Root({});
    EXPECT_EQ(CountLog("Shared folder path is null."), 0);
}

}  // namespace
