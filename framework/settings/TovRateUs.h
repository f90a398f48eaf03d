#pragma once
// Rate-us helpers. They write straight to the engine log, whatever the framework logger says.
#include <string>

namespace Tov::Base {

class TovRateUs {
public:
    // The platform's own in-app review dialog; nothing on this platform.
    static void RequestNativeRateUsPopup();
    // Opens url (the store page) in the device's browser or store.
    static void ShowRateUsOrRequestReviewPopup(const std::string& url);
};

}  // namespace Tov::Base
