#pragma once
// Log formatting of the disk cache: every line tagged "<color=cyan>TovBaseCacher</color>".
// The list, map and registry forms are built only while the framework logger is on.
#include <string>
#include <utility>
#include <vector>

#include "framework/cache/TovBaseCacherTypes.h"

namespace Tov::Base::Caching::Services {

class TovBaseCacherLogHelper {
public:
    static const std::string& cacherLogName();

    static void Log(const std::string& message);
    static void LogError(const std::string& message);
    static void LogList(const std::string& message, const std::vector<std::string>& items);
    static void LogMap(const std::string& message, const CacheEntries& entries);
    static void LogRegistry(const std::string& message, const RegistryCollection& registry);
};

}  // namespace Tov::Base::Caching::Services
