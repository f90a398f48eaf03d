/*
 * Builds the single framework root and drives each launch through callbacks.
 * LaunchUtilitiesAndModules starts analytics and loads the translations, whose callback loads the
 * modules; once the proxy manager reports them all initialized, the root tries a backend fetch and
 * announces the launch. A timeout completes the launch when modules stay pending. Fetch results
 * come back through the fetcher's events and go on to the modules data services. Initialize must
 * have run before a launch, as the later steps dereference the objects it creates.
 */
#include "framework/core/TovBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/analytics/TovAnalytics.h"
#include "framework/core/OnDataFetchFailureEvent.h"
#include "framework/core/OnDataFetchNotAllowedEvent.h"
#include "framework/core/OnDataFetchStartedEvent.h"
#include "framework/core/OnDataReFetchRequestedEvent.h"
#include "framework/core/OnModuleOnScreenEvent.h"
#include "framework/core/OnTestModeHiddenEvent.h"
#include "framework/core/OnTestModeToggledEvent.h"
#include "framework/core/OnUtilitiesAndModulesLaunchedEvent.h"
#include "framework/core/TovBaseActionCleaner.h"
#include "framework/core/TovBaseEventAggregator.h"
#include "framework/core/TovBaseModuleKeys.h"
#include "framework/core/TovBaseModuleProxyManager.h"
#include "framework/core/TovConsole.h"
#include "framework/core/TovLogger.h"
#include "framework/core/appgroup/TovBaseAppGroupManager.h"
#include "framework/fetch/TovBaseDataFetcher.h"
#include "framework/fetch/TovModulesDataServices.h"
#include "framework/language/TovBaseLanguageManager.h"
#include "framework/parentslock/TovParentsLockManager.h"
#include "framework/testmode/TovBaseTestMode.h"

namespace Tov::Base {

using namespace EventAggregator;
using Core::TovBaseDataFetcher;
using TestMode::TovBaseTestMode;

namespace {

// The reset hook is added once, on the first call, and clears the reference so that a root from
// before the reset is not returned after it.
engine::Ref<TovBase>& InstanceRef() {
    static engine::Ref<TovBase> ref;
    static const bool registered = [] {
        engine::ResetRegistry::Add([] { ref = nullptr; });
        return true;
    }();
    (void)registered;
    return ref;
}

// Set while Instance() builds the root, so that nested reads find it before it is live.
TovBase* building = nullptr;

void Log(const std::string& message) {
    TovLogger::Log(TovBase::LogTag(), message);
}

}  // namespace

const std::string& TovBase::LogTag() {
    static const std::string tag = TovLogger::ColorTag("orange", baseName);
    return tag;
}

// Constructor and destructor are defined here because the header only forward-declares the types
// held by unique_ptr, and deleting them needs the complete types.
TovBase::TovBase() = default;
TovBase::~TovBase() = default;

TovBase* TovBase::Instance() {
    // A root already being destroyed counts as absent, so a read at that moment goes on to build a
    // new one.
    if (TovBase* root = InstanceRef().Get(); root && !root->IsDestroying())
        return root;
    if (building)
        return building;
    engine::GameObject* go = engine::GameObject::Create(baseName);
    TovBase* root = go->AddComponent<TovBase>();
    InstanceRef() = root;
    building = root;
    root->Initialize();
    building = nullptr;
    engine::DontDestroyOnLoad(go);
    return root;
}

bool TovBase::IsOnScreen() {
    TovBase* root = InstanceRef().Get();
    // The proxy manager is still null during the first part of Initialize, and a query made then
    // answers false.
    if (!root || !root->moduleProxyManager)
        return false;
    return root->moduleProxyManager->IsAnyModuleOnScreen();
}

void TovBase::Initialize() {
    Log("Initializing!");
    runtimeCoreData = baseData.GetRuntimeCoreData();
    AppGroup::TovBaseAppGroupManager::Instance()->Initialize();

    // The parental gate reads the kill switch from the live record for the rest of the run.
    std::weak_ptr<TovBaseRuntimeCoreData> data = runtimeCoreData;
    ::TovParentsLock::TovParentsLockManager::SetKillSwitchSource([data] {
        // The gate holds only a weak reference, so it does not keep the record alive; once the
        // record is gone the kill switch reads as off.
        auto d = data.lock();
        return d && d->baseInformationData.killParentsLock;
    });

    TovBaseTestMode* testMode = TovBaseTestMode::Instance();
    // Both handlers are attached before the test mode is initialized, so that a toggle raised
    // during that call would still reach the logger and console.
    testMode->OnTestModeToggled.Add(this, &TovBase::HandleOnTestModeToggled);
    testMode->OnTestModeHidden.Add(this, &TovBase::HandleOnTestModeHidden);
    testMode->Initialize();

    // Created before the fetcher's handlers are attached, because HandleOnDataFetchComplete
    // dereferences it without a check.
    modulesDataServices = std::make_unique<ModulesDataServicers::TovModulesDataServices>();
    moduleProxyManager = std::make_unique<Core::TovBaseModuleProxyManager>();
    moduleProxyManager->OnAllModulesInitialized.Add(this, &TovBase::HandleOnAllModulesInitialized);

    TovBaseDataFetcher* fetcher = TovBaseDataFetcher::Instance();
    fetcher->OnDataFetchComplete.Add(this, &TovBase::HandleOnDataFetchComplete);
    fetcher->OnDataFetchFailure.Add(this, &TovBase::HandleOnDataFetchFailure);
    Log("Initialization complete.");
}

void TovBase::OnDestroy() {
    if (moduleProxyManager)
        moduleProxyManager->Dispose();
    TovBaseEventAggregator::GetEvent<OnModuleOnScreenEvent>().Unsubscribe(
        this, &TovBase::HandleOnModuleOnScreenEvent);
    TovBaseEventAggregator::GetEvent<OnDataReFetchRequestedEvent>().Unsubscribe(
        this, &TovBase::HandleOnDataReFetchRequested);
    // Cleared only if it still points here: Instance() may already have replaced this root while
    // it was being destroyed, and the new one must stay registered.
    if (InstanceRef().Get() == this)
        InstanceRef() = nullptr;
}

void TovBase::LaunchUtilitiesAndModules() {
    Log("Launching utilities and modules.");
    TovAnalytics::Initialize(*runtimeCoreData, TovBaseTestMode::Instance()->IsEnabled());
    // The translations may finish loading after the root is destroyed, so the callback holds a Ref
    // and does nothing when that has become null.
    engine::Ref<TovBase> self(this);
    Language::TovBaseLanguageManager::Instance()->LoadModuleLanguage(TovBaseModuleKeys::TovBase, [self] {
        if (TovBase* root = self.Get())
            root->OnModuleLanguageLoaded();
    });
}

void TovBase::OnModuleLanguageLoaded() {
    Log("Loading enabled modules.");
    moduleProxyManager->LoadAndInitializeEnabledModules();
    // Modules that all finish during the call above leave nothing pending, and no timer is
    // started. A second launch while the timer runs keeps the first deadline instead of starting
    // another routine.
    if (!moduleProxyManager->PendingModulesKeys().empty() && !isLaunchTimeoutRunning) {
        isLaunchTimeoutRunning = true;
        launchTimeoutRoutine = StartCoroutine(LaunchTimeoutRoutine());
    }
}

engine::Routine TovBase::LaunchTimeoutRoutine() {
    co_await engine::RealSeconds{ModulesLaunchTimeout};
    // Cleared before the forced completion: if that leads into HandleOnAllModulesInitialized, the
    // handler must not try to stop the very routine that is calling it.
    isLaunchTimeoutRunning = false;
    const auto& pending = moduleProxyManager->PendingModulesKeys();
    if (pending.empty())
        co_return;
    std::string keys;
    for (auto& key : pending) keys += (keys.empty() ? "" : ", ") + key;
    // Always written: a stalled start-up must be visible without test mode.
    engine::Debug::LogError(LogTag() + ": Modules did not initialize within " +
                            std::to_string(static_cast<int>(ModulesLaunchTimeout)) + " s: " + keys +
                            ". Completing the launch without them.");
    moduleProxyManager->ForceCompletePending();
}

// Ends a launch, whether the modules finished by themselves or were forced. The fetch is tried
// before the launch is announced, so listeners to the launch events find it already started,
// skipped or refused.
void TovBase::HandleOnAllModulesInitialized() {
    if (isLaunchTimeoutRunning) {
        isLaunchTimeoutRunning = false;
        StopCoroutine(launchTimeoutRoutine);
    }
    TryFetchData();
    if (!isSubscribedToModuleOnScreen) {
        isSubscribedToModuleOnScreen = true;
        TovBaseEventAggregator::GetEvent<OnModuleOnScreenEvent>().Subscribe(
            this, &TovBase::HandleOnModuleOnScreenEvent);
    }
    TovBaseEventAggregator::GetEvent<OnDataReFetchRequestedEvent>().Subscribe(
        this, &TovBase::HandleOnDataReFetchRequested);
    RaiseOnUtilitiesAndModulesLaunched();
}

void TovBase::RaiseOnUtilitiesAndModulesLaunched() {
    Log("Utilities and modules launched.");
    TovBaseEventAggregator::GetEvent<OnUtilitiesAndModulesLaunchedEvent>().Publish();
    TovBaseActionCleaner::CleanAction(OnUtilitiesAndModulesLaunched);
    if (!OnUtilitiesAndModulesLaunched.Empty())
        OnUtilitiesAndModulesLaunched.Raise();
}

void TovBase::TryFetchData() {
    Log("Trying to fetch the data.");
    auto* fetcher = TovBaseDataFetcher::Instance();
    using State = TovBaseDataFetcher::TovBaseDataFetcherState;
    // In these three states a repeated launch sends no new request; any other state starts an
    // unforced fetch. A refetch request bypasses this check by calling FetchData directly.
    if (fetcher->AssertState(State::Completed) || fetcher->AssertState(State::Fetching) ||
        fetcher->AssertState(State::Retrying)) {
        Log("Data is already present or is being fetched now.");
        return;
    }
    FetchData(false);
}

void TovBase::HandleOnDataReFetchRequested() {
    Log("Refetch data request received.");
    FetchData(true);
}

void TovBase::FetchData(bool isForced) {
    // The switch is tested here, where both paths meet, so a forced refetch cannot get past it
    // either.
    if (runtimeCoreData->baseInformationData.killOutgoingTraffic) {
        Log("Outgoing traffic is not allowed. Data fetching will not start.");
        TovBaseEventAggregator::GetEvent<OnDataFetchNotAllowedEvent>().Publish();
        return;
    }
    Log("Starting the data fetch.");
    // Published before the fetcher is called, so subscribers hear of the start before any result.
    TovBaseEventAggregator::GetEvent<OnDataFetchStartedEvent>().Publish();
    TovBaseDataFetcher::Instance()->FetchData(isForced);
}

void TovBase::HandleOnDataFetchComplete(const std::string& text) {
    // Stored before the modules are served, so one that reads DataFetcherJSON() while handling its
    // data sees the new text.
    dataFetcherJSON = text;
    Log("Fetching the data complete.\n" + text);
    modulesDataServices->GetModulesDataAndSendToModule(text);
}

void TovBase::HandleOnDataFetchFailure() {
    Log("Announcing the data fetch failure.");
    TovBaseEventAggregator::GetEvent<OnDataFetchFailureEvent>().Publish();
}

// Passes the modules' aggregator event on to the root's own OnIsOnScreen, dropping subscribers
// whose object is gone before it raises the event.
void TovBase::HandleOnModuleOnScreenEvent(const std::string& moduleKey, bool isModuleOnScreen) {
    Log("Module with a key " + moduleKey + " is " + (isModuleOnScreen ? "" : " not ") + " on the screen.");
    TovBaseActionCleaner::CleanAction(OnIsOnScreen);
    if (!OnIsOnScreen.Empty())
        OnIsOnScreen.Raise(moduleKey, isModuleOnScreen);
}

void TovBase::HandleOnTestModeToggled(bool isEnabled) {
    if (isEnabled) {
        // The logger is switched on before the message here and off after the message in the other
        // branch, so that both lines can be written.
        TovLogger::Enabled(true);
        TovConsole::Toggle(true);
        Log("Test mode is enabled.");
    } else {
        Log("Disabling test mode.");
        TovLogger::Enabled(false);
        TovConsole::Toggle(false);
    }
    TovBaseEventAggregator::GetEvent<OnTestModeToggledEvent>().Publish(
        TovBaseTestMode::Instance()->IsEnabled());
}

// Hiding also silences the logger and console, but publishes its own event and not the toggled
// one.
void TovBase::HandleOnTestModeHidden() {
    Log("Hiding test mode.");
    TovLogger::Enabled(false);
    TovConsole::Toggle(false);
    TovBaseEventAggregator::GetEvent<OnTestModeHiddenEvent>().Publish();
}

}  // namespace Tov::Base
