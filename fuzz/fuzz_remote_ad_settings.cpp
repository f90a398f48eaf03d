#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

#include "ads/core/settings/TovAdsRemoteSettings.h"
#include "ads/core/settings/TovAdvertisementSettings.h"
#include "engine/core/World.h"
#include "fuzz/FuzzCommon.h"
#include "platform/ads/RemoteSettings.h"

// Each input is the remote-settings file of a new run, read as at start-up; the same bytes
// are also the "AdsSettings" text itself. A record that maps must map again once written.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    static const std::string home = [] {
        char pattern[] = "/tmp/busgame-fuzz-remote-XXXXXX";
        std::string dir = mkdtemp(pattern) ? pattern : "/tmp";
        setenv("BUSGAME_DATA_HOME", dir.c_str(), 1);
        return dir;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    namespace S = Tov::Advertisement::Core::Settings;
    if (auto record = S::TovAdsRemoteSettings::FromJson(text)) {
        auto again = S::TovAdsRemoteSettings::FromJson(record->ToJson());
        if (!again || again->segmentNameName != record->segmentNameName || again->adsEnabled != record->adsEnabled ||
            again->interstitialSDKPriorityArray != record->interstitialSDKPriorityArray ||
            again->bannerSDKPriorityArray != record->bannerSDKPriorityArray)
            std::abort();
    }
    {
        std::ofstream(home + "/" + platform::DesktopRemoteSettings::FileName, std::ios::binary | std::ios::trunc)
            .write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    std::remove((home + "/prefs.json").c_str());
    engine::World world;
    platform::RemoteSettings::SetService(nullptr);  // the desktop service reads the file
    S::TovAdvertisementSettings::LoadSettings();
    (void)S::TovAdvertisementSettings::InterstitialSDKPriorityList();
    (void)S::TovAdvertisementSettings::GetCurrentAdsRSSegment();
    return 0;
}
