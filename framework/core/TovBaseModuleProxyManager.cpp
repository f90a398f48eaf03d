/*
 * Reduces the registered proxy classes to the enabled ones, starts their loading and raises
 * OnAllModulesInitialized when no key is pending. The constructor subscribes to the announcements
 * and builds the proxies; LoadAndInitializeEnabledModules then fills pendingModulesKeys, and
 * OnModuleInitialized, reached through the event, takes keys out again. Announcements may come
 * during the load loop or long after it, so both paths work on that one list.
 */
#include "framework/core/TovBaseModuleProxyManager.h"

#include <algorithm>

#include "framework/core/OnModuleInitializedEvent.h"
#include "framework/core/TovBase.h"
#include "framework/core/TovBaseEventAggregator.h"
#include "framework/core/TovBaseModuleKeys.h"
#include "framework/core/TovBaseReflectionHelper.h"
#include "framework/core/TovLogger.h"

namespace Tov::Base::Core {

using EventAggregator::OnModuleInitializedEvent;
using EventAggregator::TovBaseEventAggregator;

namespace {

// Dispose builds its own action to unsubscribe; it equals the subscribed one because target and
// method are the same.
OnModuleInitializedEvent::EventAction Handler(TovBaseModuleProxyManager* manager) {
    return OnModuleInitializedEvent::EventAction(manager, &TovBaseModuleProxyManager::OnModuleInitialized);
}

bool Contains(const std::vector<std::string>& list, const std::string& key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

}  // namespace

const std::string& TovBaseModuleProxyManager::LogTag() {
    static const std::string tag = TovLogger::ColorTag("orange", "TovBaseModuleProxyManager");
    return tag;
}

TovBaseModuleProxyManager::TovBaseModuleProxyManager() {
    TovBaseEventAggregator::GetEvent<OnModuleInitializedEvent>().Subscribe(Handler(this));
    InstantiateEnabledModuleProxies();
}

TovBaseModuleProxyManager::~TovBaseModuleProxyManager() {
    Dispose();
}

// The destructor calls this too, so the flag turns a second call into a no-op. From the destructor
// this class's version runs, not an override.
void TovBaseModuleProxyManager::Dispose() {
    if (disposed)
        return;
    disposed = true;
    TovBaseEventAggregator::GetEvent<OnModuleInitializedEvent>().Unsubscribe(Handler(this));
}

void TovBaseModuleProxyManager::InstantiateEnabledModuleProxies() {
    std::vector<std::string> enabledKeys;
    if (TovBase* root = TovBase::Instance()) {
        for (ModuleInformationData* module : root->RuntimeCoreData().GetModuleInformationData())
            if (module->enabled && !Contains(enabledKeys, module->ModuleKey()))
                enabledKeys.push_back(module->ModuleKey());
    }
    // Added outside the root check, so a game proxy is kept even when there is no root or its
    // modules are all disabled.
    enabledKeys.push_back(TovBaseModuleKeys::TovGameProxy);

    std::vector<std::unique_ptr<ITovBaseModuleProxy>> proxies = TovBaseReflectionHelper::CreateInstance();
    // From the last to the first, so that of two proxies with one key the later one stays.
    for (int i = static_cast<int>(proxies.size()) - 1; i >= 0; --i) {
        const std::string key = proxies[i]->GetModuleKey();
        auto found = std::find(enabledKeys.begin(), enabledKeys.end(), key);
        if (found != enabledKeys.end()) {
            // A proxy uses up the key it claims. With keys A and TovGameProxy and proxies A1, A2
            // and the game's, the game's proxy and A2 claim theirs, and A1 finds no key left and
            // is removed.
            enabledKeys.erase(found);
            TovLogger::Log(LogTag(), "Module proxy " + key + " instantiated properly.");
        } else {
            TovLogger::Log(
                LogTag(), "Removing module proxy for " + key + ". Module is disabled or its key duplicated.");
            // Erasing at i shifts only entries already visited, so the downward loop skips none.
            proxies.erase(proxies.begin() + i);
        }
    }
    moduleProxies = std::move(proxies);
}

void TovBaseModuleProxyManager::LoadAndInitializeEnabledModules() {
    pendingModulesKeys.clear();
    // With no proxies nobody would announce anything, so completion is raised here.
    if (moduleProxies.empty()) {
        TovLogger::Log(LogTag(), "Could not find any enabled modules to initialize. Skipping the step. ");
        OnAllModulesInitialized.Raise();
        return;
    }
    // All keys are listed before the first load. If each were added just before its own load, a
    // first proxy announcing at once would empty the list and complete the launch with the second
    // not yet started.
    for (auto& proxy : moduleProxies) pendingModulesKeys.push_back(proxy->GetModuleKey());
    // By index: a proxy's announcement may run nested in its own load call.
    for (size_t i = 0; i < moduleProxies.size(); ++i) {
        ITovBaseModuleProxy* proxy = moduleProxies[i].get();
        TovLogger::Log(LogTag(), "Loading a module with key " + proxy->GetModuleKey());
        proxy->LoadAndInitializeModule();
    }
}

void TovBaseModuleProxyManager::OnModuleInitialized(const std::string& moduleKey) {
    TovLogger::Log(LogTag(), "Loaded and initialized a module with key " + moduleKey);
    auto found = std::find(pendingModulesKeys.begin(), pendingModulesKeys.end(), moduleKey);
    if (found != pendingModulesKeys.end())
        pendingModulesKeys.erase(found);
    if (!pendingModulesKeys.empty()) {
        // Checked first so that the list is not put together when logging is off.
        if (TovLogger::IsEnabled()) {
            std::string message = "Waiting for following modules.\n";
            for (auto& key : pendingModulesKeys) message += "\t-> " + key + "\n";
            TovLogger::Log(LogTag(), message);
        }
        return;
    }
    TovLogger::Log(LogTag(), "There are no more pending modules. All modules are initialized.");
    OnAllModulesInitialized.Raise();
}

void TovBaseModuleProxyManager::ForceCompletePending() {
    if (pendingModulesKeys.empty())
        return;
    // Emptied before raising, so handlers find no pending modules.
    pendingModulesKeys.clear();
    OnAllModulesInitialized.Raise();
}

// Asks from the last proxy to the first and stops at the first one on screen, so at most one is
// logged.
bool TovBaseModuleProxyManager::IsAnyModuleOnScreen() const {
    for (auto it = moduleProxies.rbegin(); it != moduleProxies.rend(); ++it) {
        if ((*it)->IsModuleOnScreen()) {
            TovLogger::Log(LogTag(), "Module with key " + (*it)->GetModuleKey() + " is on screen.");
            return true;
        }
    }
    return false;
}

}  // namespace Tov::Base::Core
