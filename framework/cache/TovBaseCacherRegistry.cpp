/*
 * Holds the last-use time of each file under its cache key and moves the whole collection to and
 * from the preferences as JSON. LoadRegistry replaces the collection, and ClearOutdatedEntries
 * drops what is older than a moment fixed at construction. The collection is a sequence searched
 * from the front, so updates look for an entry before appending and add no duplicates. Updates and
 * removals of entries mark the registry as unsaved until SaveRegistry succeeds. Files on disk are
 * not touched here; the caller deletes them.
 */
#include "framework/cache/TovBaseCacherRegistry.h"

#include <algorithm>
#include <memory>

#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "framework/cache/TovBaseCacherLogHelper.h"

namespace Tov::Base::Caching::Services {

namespace {
struct RegistryGlobals {
    std::unique_ptr<TovBaseCacherRegistry> instance;
    // Empty means that Now() reads the system clock.
    std::function<CacheTime()> clock;
    bool resetRegistered = false;
};
RegistryGlobals& Globals() {
    static RegistryGlobals g;
    if (!g.resetRegistered) {
        // Set before Add, so later calls of Globals(), including those made by the callback
        // itself, do not register it again.
        g.resetRegistered = true;
        // A new World stands for a new process: a new registry and a new expiry moment.
        engine::ResetRegistry::Add([] {
            // The cacher keeps a raw pointer to this object; its own instance is dropped by a
            // callback in the same ResetRegistry.
            Globals().instance.reset();
            Globals().clock = nullptr;
        });
    }
    return g;
}
bool Contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}
}  // namespace

void TovBaseCacherRegistry::SetClock(std::function<CacheTime()> clock) {
    // An empty function brings back the system clock. An existing registry keeps its expiry
    // moment, so a clock meant to affect expiry must be set before the first Instance() call.
    Globals().clock = std::move(clock);
}

CacheTime TovBaseCacherRegistry::Now() {
    auto& g = Globals();
    // Clamped like saved times, so entries of a far-off clock compare with what reloads.
    if (g.clock)
        return ClampCacheTime(g.clock());
    // The cast converts to the tick of CacheTime and cuts off what is finer.
    return ClampCacheTime(std::chrono::time_point_cast<CacheTime::duration>(std::chrono::system_clock::now()));
}

TovBaseCacherRegistry& TovBaseCacherRegistry::Instance() {
    auto& g = Globals();
    // The constructor is private, so make_unique could not call it.
    if (!g.instance)
        g.instance.reset(new TovBaseCacherRegistry());
    return *g.instance;
}

// The limit lies 336 hours before creation. A registry created at noon on day 20 treats times
// before noon on day 6 as outdated; exactly noon is kept, since the test is a strict "less than".
TovBaseCacherRegistry::TovBaseCacherRegistry() : dateOutdated(Now() - std::chrono::hours(14 * 24)) {}

std::string TovBaseCacherRegistry::GetPrefsKey() {
    // Saved data is found by this exact string. With another one LoadRegistry would find nothing,
    // and the cacher would rebuild the registry with new times.
    return "Tov.Base.Caching.Services.TovBaseCacherRegistry";
}

// The result points into the collection, so adding or erasing keys may invalidate it.
FileTimes* TovBaseCacherRegistry::Find(const std::string& cacheKey) {
    for (auto& [key, files] : registryCollection)
        if (key == cacheKey)
            return &files;
    return nullptr;
}
const FileTimes* TovBaseCacherRegistry::Find(const std::string& cacheKey) const {
    // The cast lets the const form share the one search, which itself changes nothing.
    return const_cast<TovBaseCacherRegistry*>(this)->Find(cacheKey);
}

bool TovBaseCacherRegistry::LoadRegistry() {
    TovBaseCacherLogHelper::Log("Trying to load registry from prefs");
    // Nothing saved yet: the collection and the saved flag stay as they are, and false tells the
    // cacher to rebuild from disk.
    if (!engine::PlayerPrefs::HasKey(GetPrefsKey()))
        return false;
    std::string text = engine::PlayerPrefs::GetString(GetPrefsKey());
    // Parsed into a local, so a failed parse cannot leave a half-filled collection.
    RegistryCollection loaded;
    const bool ok = registrySerializer.FromJson(text, loaded);
    if (ok) {
        registryCollection = std::move(loaded);
        TovBaseCacherLogHelper::LogRegistry("Registry loaded", registryCollection);
        return true;
    }
    TovBaseCacherLogHelper::Log("Loading registry failed");
    EraseRegistry();
    // The unreadable text has just been deleted, so the next pause must save even if the rebuild
    // finds no files.
    isRegistrySaved = false;
    return false;
}

bool TovBaseCacherRegistry::SaveRegistry() {
    TovBaseCacherLogHelper::LogRegistry("Saving registry", registryCollection);
    std::string text;
    // On failure the preferences keep their former text and the flag does not change.
    if (!registrySerializer.ToJson(registryCollection, text))
        return false;
    engine::PlayerPrefs::SetString(GetPrefsKey(), text);
    // A failed flush keeps the flag unset, so the next pause tries again.
    if (!engine::PlayerPrefs::Save())
        return false;
    isRegistrySaved = true;
    return true;
}

void TovBaseCacherRegistry::UpdateEntry(const std::string& cacheKey, const std::string& fileName) {
    TovBaseCacherLogHelper::Log("Updating registry.\n Cache key: " + cacheKey + "\n File name: " + fileName);
    FileTimes* files = Find(cacheKey);
    if (!files) {
        registryCollection.emplace_back(cacheKey, FileTimes{});
        // Taken after emplace_back, because the new pair exists only then.
        files = &registryCollection.back().second;
    }
    CacheTime now = Now();
    auto it = std::find_if(files->begin(), files->end(), [&](auto& e) { return e.first == fileName; });
    if (it != files->end())
        it->second = now;
    else
        files->emplace_back(fileName, now);
    isRegistrySaved = false;
}

void TovBaseCacherRegistry::UpdateEntry(const std::string& cacheKey,
                                        const std::vector<std::string>& fileNames) {
    TovBaseCacherLogHelper::LogList("Updating registry.\n Cache key: " + cacheKey + "\n File names: ",
                                    fileNames);
    FileTimes* files = Find(cacheKey);
    if (!files) {
        registryCollection.emplace_back(cacheKey, FileTimes{});
        files = &registryCollection.back().second;
    }
    // Read once, so all names of the batch get the same time.
    CacheTime now = Now();
    for (auto& name : fileNames) {
        auto it = std::find_if(files->begin(), files->end(), [&](auto& e) { return e.first == name; });
        if (it != files->end())
            it->second = now;
        else
            files->emplace_back(name, now);
    }
    isRegistrySaved = false;
}

void TovBaseCacherRegistry::UpdateEntry(const CacheEntries& entries) {
    for (auto& [key, names] : entries) UpdateEntry(key, names);
}

void TovBaseCacherRegistry::RemoveEntry(const std::string& cacheKey, const std::string& fileName) {
    TovBaseCacherLogHelper::Log("Removing from registry.\n Cache key: " + cacheKey +
                                "\n File name: " + fileName);
    RemoveNames(cacheKey, {fileName});
}

void TovBaseCacherRegistry::RemoveEntry(const std::string& cacheKey,
                                        const std::vector<std::string>& fileNames) {
    TovBaseCacherLogHelper::LogList("Removing from registry.\n Cache key: " + cacheKey + "\n File names: ",
                                    fileNames);
    RemoveNames(cacheKey, fileNames);
}

void TovBaseCacherRegistry::RemoveNames(const std::string& cacheKey,
                                        const std::vector<std::string>& fileNames) {
    FileTimes* files = Find(cacheKey);
    // An unknown key is no error and does not mark the registry as unsaved.
    if (!files)
        return;
    std::erase_if(*files, [&](auto& e) { return Contains(fileNames, e.first); });
    // A key left without files is dropped. files points into the erased pair after this and must
    // not be used again.
    if (files->empty())
        EraseRegistryKey(cacheKey);
    isRegistrySaved = false;
}

void TovBaseCacherRegistry::RemoveEntry(const CacheEntries& entries) {
    for (auto& [key, names] : entries) RemoveEntry(key, names);
}

bool TovBaseCacherRegistry::IsEntryRegistered(const std::string& cacheKey,
                                              const std::string& fileName) const {
    const FileTimes* files = Find(cacheKey);
    return files && std::any_of(files->begin(), files->end(), [&](auto& e) { return e.first == fileName; });
}

bool TovBaseCacherRegistry::IsEntryRegistered(const std::string& cacheKey,
                                              const std::vector<std::string>& fileNames,
                                              std::vector<std::string>& notRegisteredFileNames) const {
    // Whatever the caller's list held is discarded, so on return it has just the names missing for
    // this key.
    notRegisteredFileNames.clear();
    if (!Find(cacheKey)) {
        notRegisteredFileNames = fileNames;
        return false;
    }
    // Asked for a and b with only a registered, the list ends up as b and the result is false.
    for (auto& name : fileNames)
        if (!IsEntryRegistered(cacheKey, name))
            notRegisteredFileNames.push_back(name);
    return notRegisteredFileNames.empty();
}

bool TovBaseCacherRegistry::IsEntryRegistered(const CacheEntries& entries,
                                              CacheEntries& notRegisteredEntries) const {
    notRegisteredEntries.clear();
    for (auto& [key, names] : entries) {
        std::vector<std::string> missing;
        // Only keys that lack at least one name are reported, each with just those names.
        if (!IsEntryRegistered(key, names, missing))
            notRegisteredEntries.emplace_back(key, std::move(missing));
    }
    return notRegisteredEntries.empty();
}

void TovBaseCacherRegistry::ClearOutdatedEntries(CacheEntries& removedOutdatedEntries) {
    TovBaseCacherLogHelper::Log("Trying to remove outdated entries from registry");
    removedOutdatedEntries.clear();
    // Emptied keys are noted and erased after the loop, since erasing them inside it would
    // invalidate the running iteration.
    std::vector<std::string> emptied;
    for (auto& [key, files] : registryCollection) {
        std::vector<std::string> outdated;
        for (auto& [name, time] : files)
            if (AssertDateOutdated(time))
                outdated.push_back(name);
        if (outdated.empty())
            continue;
        // Copied, not moved, because the names are still needed to erase the entries below.
        removedOutdatedEntries.emplace_back(key, outdated);
        std::erase_if(files, [&](auto& e) { return Contains(outdated, e.first); });
        if (files.empty())
            emptied.push_back(key);
        isRegistrySaved = false;
    }
    for (auto& key : emptied) EraseRegistryKey(key);
    TovBaseCacherLogHelper::LogMap("Removed outdated entries", removedOutdatedEntries);
}

// Returns copies, so a caller may change the registry while going through the result.
std::vector<std::string> TovBaseCacherRegistry::GetRegisteredCacheKeys() const {
    std::vector<std::string> keys;
    for (auto& [key, files] : registryCollection) keys.push_back(key);
    return keys;
}

std::vector<std::string> TovBaseCacherRegistry::GetRegisteredFileNames(const std::string& cacheKey) const {
    std::vector<std::string> names;
    // An unknown key gives an empty list, so ClearCache on such a key deletes nothing.
    if (const FileTimes* files = Find(cacheKey))
        for (auto& [name, time] : *files) names.push_back(name);
    return names;
}

void TovBaseCacherRegistry::EraseRegistryKey(const std::string& key) {
    std::erase_if(registryCollection, [&](auto& e) { return e.first == key; });
}

void TovBaseCacherRegistry::EraseRegistry() {
    TovBaseCacherLogHelper::Log("Erasing registry");
    // Memory and preferences are cleared together; otherwise a later LoadRegistry would bring the
    // old text back.
    registryCollection.clear();
    engine::PlayerPrefs::DeleteKey(GetPrefsKey());
}

}  // namespace Tov::Base::Caching::Services
