#pragma once
// The store's search-ad attribution service (an iOS service). A request is answered once,
// either with the attribution text or with the reason there is none.
#include <functional>
#include <string>

namespace platform {

class ISearchAdsAttributionService {
public:
    using OnReceived = std::function<void(const std::string& attributionJson)>;
    using OnUnavailable = std::function<void(const std::string& reason)>;

    virtual ~ISearchAdsAttributionService() = default;

    virtual bool IsAvailable() const = 0;
    virtual void RequestAttribution(OnReceived onReceived, OnUnavailable onUnavailable) = 0;
};

}  // namespace platform
