#pragma once
// Desktops have no advertising identifier: every request is answered on the next frame
// with the empty identifier and tracking off. Without a world there is no frame to
// answer on, so the request is refused.
#include "platform/device/IAdvertisingIdentifier.h"

namespace platform {

class DesktopAdvertisingIdentifier : public IAdvertisingIdentifier {
public:
    bool RequestAdvertisingIdentifierAsync(AdvertisingIdentifierCallback callback) override;
};

}  // namespace platform
