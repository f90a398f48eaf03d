#pragma once
// The device's advertising-identifier request. The answer comes later, on the main
// thread, with the identifier, whether tracking is enabled and an error text.
#include <functional>
#include <string>

namespace platform {

using AdvertisingIdentifierCallback =
    std::function<void(const std::string& advertisingId, bool trackingEnabled, const std::string& errorMsg)>;

class IAdvertisingIdentifier {
public:
    virtual ~IAdvertisingIdentifier() = default;
    // False when the request cannot be made at all; the callback is then never called.
    virtual bool RequestAdvertisingIdentifierAsync(AdvertisingIdentifierCallback callback) = 0;
};

}  // namespace platform
