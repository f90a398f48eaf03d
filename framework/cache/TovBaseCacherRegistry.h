#pragma once
// Last-use times of the cached files, kept in the preferences as JSON under the class's
// full name. Created once per run; its creation fixes the 14-day expiry moment.
#include <functional>
#include <string>
#include <vector>

#include "framework/cache/TovBaseCacherRegistrySerializer.h"
#include "framework/cache/TovBaseCacherTypes.h"

namespace Tov::Base::Caching::Services {

class TovBaseCacherRegistry {
public:
    static TovBaseCacherRegistry& Instance();

    // Tests drive time through this; the default is the system clock. Reset by a new World.
    static void SetClock(std::function<CacheTime()> clock);
    static CacheTime Now();

    bool IsRegistrySaved() const { return isRegistrySaved; }
    bool LoadRegistry();
    bool SaveRegistry();

    void UpdateEntry(const std::string& cacheKey, const std::string& fileName);
    void UpdateEntry(const std::string& cacheKey, const std::vector<std::string>& fileNames);
    void UpdateEntry(const CacheEntries& entries);
    void RemoveEntry(const std::string& cacheKey, const std::string& fileName);
    void RemoveEntry(const std::string& cacheKey, const std::vector<std::string>& fileNames);
    void RemoveEntry(const CacheEntries& entries);

    bool IsEntryRegistered(const std::string& cacheKey, const std::string& fileName) const;
    bool IsEntryRegistered(const std::string& cacheKey, const std::vector<std::string>& fileNames,
                           std::vector<std::string>& notRegisteredFileNames) const;
    bool IsEntryRegistered(const CacheEntries& entries, CacheEntries& notRegisteredEntries) const;

    void ClearOutdatedEntries(CacheEntries& removedOutdatedEntries);
    std::vector<std::string> GetRegisteredCacheKeys() const;
    std::vector<std::string> GetRegisteredFileNames(const std::string& cacheKey) const;
    void EraseRegistryKey(const std::string& key);
    void EraseRegistry();

    const RegistryCollection& Collection() const { return registryCollection; }

    // Turns the registry into JSON and back.
    TovBaseCacherRegistrySerializer registrySerializer;
    CacheTime DateOutdated() const { return dateOutdated; }

private:
    TovBaseCacherRegistry();
    static std::string GetPrefsKey();
    bool AssertDateOutdated(CacheTime date) const { return date < dateOutdated; }
    FileTimes* Find(const std::string& cacheKey);
    void RemoveNames(const std::string& cacheKey, const std::vector<std::string>& fileNames);
    const FileTimes* Find(const std::string& cacheKey) const;

    RegistryCollection registryCollection;
    CacheTime dateOutdated;
    bool isRegistrySaved = true;
};

}  // namespace Tov::Base::Caching::Services
