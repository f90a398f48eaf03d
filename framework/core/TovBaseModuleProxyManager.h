#pragma once
// Keeps one proxy per enabled module, loads them on every launch and waits until each
// has announced itself (OnModuleInitializedEvent).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "framework/core/ITovBaseModuleProxy.h"

namespace Tov::Base::Core {

class TovBaseModuleProxyManager {
public:
    static const std::string& LogTag();

    // Subscribes to the module announcements and builds the proxies of the enabled modules.
    TovBaseModuleProxyManager();
    virtual ~TovBaseModuleProxyManager();
    TovBaseModuleProxyManager(const TovBaseModuleProxyManager&) = delete;
    TovBaseModuleProxyManager& operator=(const TovBaseModuleProxyManager&) = delete;

    engine::Event<> OnAllModulesInitialized;

    void LoadAndInitializeEnabledModules();
    void OnModuleInitialized(const std::string& moduleKey);
    bool IsAnyModuleOnScreen() const;
    // Gives up on the modules still pending and completes the launch.
    void ForceCompletePending();
    virtual void Dispose();

    const std::vector<std::unique_ptr<ITovBaseModuleProxy>>& ModuleProxies() const { return moduleProxies; }
    const std::vector<std::string>& PendingModulesKeys() const { return pendingModulesKeys; }

private:
    void InstantiateEnabledModuleProxies();

    std::vector<std::unique_ptr<ITovBaseModuleProxy>> moduleProxies;
    std::vector<std::string> pendingModulesKeys;
    bool disposed = false;
};

}  // namespace Tov::Base::Core
