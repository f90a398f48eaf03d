/*
 * Formats the cache's messages and hands them to TovLogger under one coloured tag. Single messages
 * go straight through, while the list, map and registry forms check IsEnabled first and then build
 * the whole listing as one log entry.
 */
#include "framework/cache/TovBaseCacherLogHelper.h"

#include "framework/core/TovLogger.h"

namespace Tov::Base::Caching::Services {

const std::string& TovBaseCacherLogHelper::cacherLogName() {
    // Built on first use and kept, so the returned reference stays valid for later calls.
    static const std::string name = std::string("<color=cyan>") + "TovBaseCacher" + "</color>";
    return name;
}

void TovBaseCacherLogHelper::Log(const std::string& message) {
    TovLogger::Log(cacherLogName(), message + "\n");
}

void TovBaseCacherLogHelper::LogError(const std::string& message) {
    TovLogger::LogError(cacherLogName(), message + "\n");
}

void TovBaseCacherLogHelper::LogList(const std::string& message, const std::vector<std::string>& items) {
    if (!TovLogger::IsEnabled())
        return;
    // "Found" with items a and b gives "Found (2)" and then one indented line for each item.
    std::string text = message + " (" + std::to_string(items.size()) + ")";
    for (auto& item : items) text += "\n\t-> " + item;
    TovLogger::Log(cacherLogName(), text + "\n");
}

void TovBaseCacherLogHelper::LogMap(const std::string& message, const CacheEntries& entries) {
    if (!TovLogger::IsEnabled())
        return;
    // The number counts cache keys, not files: two keys with five files between them show (2).
    std::string text = message + " (" + std::to_string(entries.size()) + ")";
    for (auto& [key, names] : entries) {
        text += "\n>>> " + key;
        for (auto& name : names) text += "\n\t-> " + name;
    }
    TovLogger::Log(cacherLogName(), text + "\n");
}

void TovBaseCacherLogHelper::LogRegistry(const std::string& message, const RegistryCollection& registry) {
    if (!TovLogger::IsEnabled())
        return;
    std::string text = message + " (" + std::to_string(registry.size()) + ")";
    for (auto& [key, files] : registry) {
        text += "\n>>> " + key;
        for (auto& [name, time] : files) text += "\n\t-> " + name + "\t " + DisplayCacheTime(time);
    }
    TovLogger::Log(cacherLogName(), text + "\n");
}

}  // namespace Tov::Base::Caching::Services
