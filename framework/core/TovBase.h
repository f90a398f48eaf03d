#pragma once
// The framework root: holds the runtime configuration, owns the module proxies, drives
// the launch (analytics, the framework's translations, the modules, the backend fetch)
// and answers whether a module shows something over the game. Lives on its own persistent
// object "TovBase", created on the first read of Instance.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "framework/core/TovBaseData.h"
#include "framework/core/TovBaseRuntimeCoreData.h"

namespace Tov::Base::ModulesDataServicers {
class TovModulesDataServices;
}

namespace Tov::Base::Core {
class TovBaseModuleProxyManager;
}

namespace Tov::Base {

class TovBase : public engine::Behaviour {
public:
    static constexpr const char* baseName = "TovBase";
    // A module that has not announced itself this long after it was asked to load (real
    // time: scene loads do not follow the time scale) no longer holds the launch back.
    static constexpr float ModulesLaunchTimeout = 10.0f;
    static const std::string& LogTag();

    // The root; the first read creates and initialises it. Reads during that initialisation
    // return the root being built.
    static TovBase* Instance();
    // False while no root exists (and none is created to answer).
    static bool IsOnScreen();

    TovBaseRuntimeCoreData& RuntimeCoreData() { return *runtimeCoreData; }
    const std::string& DataFetcherJSON() const { return dataFetcherJSON; }
    Core::TovBaseModuleProxyManager& ModuleProxyManager() { return *moduleProxyManager; }
    ModulesDataServicers::TovModulesDataServices& ModulesDataServices() { return *modulesDataServices; }

    void LaunchUtilitiesAndModules();

    // Raised at the end of every completed launch; subscribers whose object is gone are dropped first.
    engine::Event<> OnUtilitiesAndModulesLaunched;
    engine::Event<const std::string&, bool> OnIsOnScreen;

    void TryFetchData();
    void FetchData(bool isForced);

    // Handlers, public so that the events can name them.
    void HandleOnTestModeToggled(bool isEnabled);
    void HandleOnTestModeHidden();
    void HandleOnAllModulesInitialized();
    void HandleOnModuleOnScreenEvent(const std::string& moduleKey, bool isModuleOnScreen);
    void HandleOnDataReFetchRequested();
    void HandleOnDataFetchComplete(const std::string& text);
    void HandleOnDataFetchFailure();

    void OnDestroy() override;

    TovBase();
    ~TovBase() override;

private:
    void Initialize();
    void OnModuleLanguageLoaded();
    void RaiseOnUtilitiesAndModulesLaunched();
    engine::Routine LaunchTimeoutRoutine();

    Data::TovBaseData baseData;
    std::shared_ptr<TovBaseRuntimeCoreData> runtimeCoreData;
    std::string dataFetcherJSON;
    std::unique_ptr<ModulesDataServicers::TovModulesDataServices> modulesDataServices;
    std::unique_ptr<Core::TovBaseModuleProxyManager> moduleProxyManager;
    // The on-screen relay is subscribed once, however many launches complete.
    bool isSubscribedToModuleOnScreen = false;
    bool isLaunchTimeoutRunning = false;
    engine::RoutineHandle launchTimeoutRoutine;
};

}  // namespace Tov::Base
