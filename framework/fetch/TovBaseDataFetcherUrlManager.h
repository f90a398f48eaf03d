#pragma once
// The backend address: the base of the tier that test mode selects, then the query built
// from the runtime configuration. The tiers' hosts are build settings (empty by default,
// which leaves the base empty and the fetch refused).
#include <string>

namespace Tov::Base {
class ModuleInformationData;
}

namespace Tov::Base::Core {

class TovBaseDataFetcherUrlManager {
public:
    // "https://" + the tier's host + "/?", or "" when the build names no host.
    static std::string DataUrlBaseProduction();
    static std::string DataUrlBasePreview();
    static std::string DataUrlBaseStaging();
    // Replaces the three bases for the rest of the run (tests point them at a loopback server).
    static void SetDataUrlBases(const std::string& production, const std::string& preview,
                                const std::string& staging);

    static std::string GetUrl();
    static std::string GetBaseUrl();
    static std::string GetBuildInformationUrl();
    static std::string GetModulesUrl();
    static std::string GetModuleUrlParamsIfEnabled(const std::string& moduleUrlPart,
                                                   const ModuleInformationData& moduleInformationData);
    // The query's URI escaping: %XX for every byte that may not stand in a URI.
    static std::string EscapeUriString(const std::string& text);
};

}  // namespace Tov::Base::Core
