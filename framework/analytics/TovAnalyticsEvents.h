#pragma once
// Names of the framework's own analytics events.
namespace Tov::Base {

class TovAnalyticsEvents {
public:
    static constexpr const char* ParentsLockShow = "Lock_Show";
    static constexpr const char* ParentsLockSuccess = "Lock_Success";
    static constexpr const char* ParentsLockFail = "Lock_Fail";
    static constexpr const char* ParentsLockClose = "Lock_Close";
    static constexpr const char* InterstitialLoad = "Interstitial_Load";
};

}  // namespace Tov::Base
