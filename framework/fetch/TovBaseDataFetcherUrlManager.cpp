/*
 * Builds the address of the backend request from a base chosen by the test mode's tier and a query
 * describing the build, the language and the enabled modules. Bases come from host names fixed at
 * compile time unless SetDataUrlBases has installed an override, which lasts until an engine
 * reset. The query is assembled, lower-cased and then escaped as a whole, while the base is passed
 * through unchanged. TovBase, the test mode and the language manager are read on each call, so a
 * change in them shows in the next address.
 */
#include "framework/fetch/TovBaseDataFetcherUrlManager.h"

#include <cstring>
#include <optional>

#include "engine/core/World.h"
#include "framework/core/TovBase.h"
#include "framework/language/TovBaseLanguageManager.h"
#include "framework/testmode/TovBaseTestMode.h"

#ifndef BUSGAME_BACKEND_HOST_PRODUCTION
// These defaults let the code compile when the build does not define a host.
#define BUSGAME_BACKEND_HOST_PRODUCTION ""
#endif
#ifndef BUSGAME_BACKEND_HOST_PREVIEW
#define BUSGAME_BACKEND_HOST_PREVIEW ""
#endif
#ifndef BUSGAME_BACKEND_HOST_STAGING
#define BUSGAME_BACKEND_HOST_STAGING ""
#endif

namespace Tov::Base::Core {

namespace {

std::string BaseOf(const char* host) {
    // No host gives an empty base instead of a bare scheme, which lets the caller tell a missing
    // address from a wrong one.
    if (!host || !*host)
        return "";
    // Ending in "/?" lets the query be appended without a separator.
    return std::string("https://") + host + "/?";
}

struct Bases {
    std::string production, preview, staging;
};

std::optional<Bases>& Override() {
    static std::optional<Bases> bases;
    static const bool registered = [] {
        engine::ResetRegistry::Add([] { bases.reset(); });
        return true;
    }();
    (void)registered;
    return bases;
}

}  // namespace

std::string TovBaseDataFetcherUrlManager::DataUrlBaseProduction() {
    // An installed override wins even where its text is empty; there is no falling back to the
    // compiled host.
    return Override() ? Override()->production : BaseOf(BUSGAME_BACKEND_HOST_PRODUCTION);
}
std::string TovBaseDataFetcherUrlManager::DataUrlBasePreview() {
    return Override() ? Override()->preview : BaseOf(BUSGAME_BACKEND_HOST_PREVIEW);
}
std::string TovBaseDataFetcherUrlManager::DataUrlBaseStaging() {
    return Override() ? Override()->staging : BaseOf(BUSGAME_BACKEND_HOST_STAGING);
}

void TovBaseDataFetcherUrlManager::SetDataUrlBases(const std::string& production, const std::string& preview,
                                                   const std::string& staging) {
    // Bases are taken as given, without going through BaseOf, so each must bring its own scheme
    // and its "/?" ending.
    Override() = Bases{production, preview, staging};
}

std::string TovBaseDataFetcherUrlManager::GetUrl() {
    return GetBaseUrl() + GetBuildInformationUrl();
}

std::string TovBaseDataFetcherUrlManager::GetBaseUrl() {
    using Tier = TestMode::TovBaseTestModeTierType;
    switch (TestMode::TovBaseTestMode::Instance()->TierType()) {
        case Tier::Production:
            return DataUrlBaseProduction();
        case Tier::Preview:
            return DataUrlBasePreview();
        case Tier::Staging:
            return DataUrlBaseStaging();
    }
    // Reached only if the tier holds a value outside the three cases.
    return "";
}

std::string TovBaseDataFetcherUrlManager::GetBuildInformationUrl() {
    const auto& build = TovBase::Instance()->RuntimeCoreData().buildInformationData;
    std::string query = "bundle-identifier=" + build.bundleIdentifier;
    query += "&release-platform=" + build.platform;
    query += "&language=" +
             Language::TovBaseLanguageName(Language::TovBaseLanguageManager::Instance()->Language());
    query += GetModulesUrl();
    // Invariant lower-casing: ASCII letters only, so UTF-8 sequences stay intact for the escaping.
    for (char& c : query)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    // Escaping comes after the lower-casing, so its hex digits stay upper case: the UTF-8 bytes C3
    // A9 become "%C3%A9".
    return EscapeUriString(query);
}

std::string TovBaseDataFetcherUrlManager::GetModulesUrl() {
    auto& data = TovBase::Instance()->RuntimeCoreData();
    // Each part is empty or starts with "&", so they join in any combination.
    return GetModuleUrlParamsIfEnabled("crosspromotion", data.crossPromotionInformationData) +
           GetModuleUrlParamsIfEnabled("crosspromotion3", data.crossPromotion3InformationData);
}

std::string TovBaseDataFetcherUrlManager::GetModuleUrlParamsIfEnabled(const std::string& moduleUrlPart,
                                                                      const ModuleInformationData& module) {
    if (!module.enabled)
        return "";
    // With part "crosspromotion", version "2" and arguments "a" and "", the result is
    // "&crosspromotion-api-version=2&crosspromotion-arg=a". The argument name repeats for each
    // non-empty argument.
    std::string params = "&" + moduleUrlPart + "-api-version=" + module.apiVersion;
    for (const std::string& argument : module.dataFetchingArguments)
        if (!argument.empty())
            params += "&" + moduleUrlPart + "-arg=" + argument;
    return params;
}

std::string TovBaseDataFetcherUrlManager::EscapeUriString(const std::string& text) {
    // Unreserved characters and the URI's own delimiters stay; "%" and "#" are escaped too,
    // so that a value can neither fake an escape nor cut the query short.
    static const char* kept = "-_.~!$&'()*+,;=:@/?[]";
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Reading bytes as unsigned keeps both hex indexes between 0 and 15.
    for (unsigned char c : text) {
        bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        // std::strchr also finds the terminating zero of the list, so without the c != 0 test a
        // zero byte would pass unescaped.
        if (alnum || (c != 0 && std::strchr(kept, c))) {
            out += static_cast<char>(c);
        } else {
            // For example "%" is 0x25 and becomes "%25", and a blank becomes "%20", not the "+" of
            // URLEncoder.
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace Tov::Base::Core
