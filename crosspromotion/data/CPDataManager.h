#pragma once
// Parses the backend's cross-promotion text, keeps the last good copy in the preferences
// and downloads the images it names into the disk cache. Lives for the whole run on the
// persistent object "CPDataManager".
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "crosspromotion/data/CPData.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Tov::CrossPromotion {

enum class CPDataPageKind { NewsPage = 0, PromoPage = 1, AboutUs = 2 };

class CPDataManager : public engine::Behaviour {
public:
    static constexpr const char* LanguageKey = "CPDataLanguageKey";
    static constexpr const char* CacheKey = "TovCrosspromotion";
    // Downloads (or cache entries) larger than this are not images the pages show.
    static constexpr std::size_t MaxImageBytes = 4 * 1024 * 1024;

    using ImageCallback = std::function<void(const ImageBytes*)>;

    static CPDataManager* Instance();
    static bool IsPresent();
    static const CPData* Data();
    static bool IsDataFromBackend();
    static bool IsDataFromBackendMissing();
    static bool WasCPDataLanguageChanged();

    engine::Event<> OnNewsBackendImagesLoaded;
    engine::Event<> OnPromoBackendImagesLoaded;
    engine::Event<> OnAboutUsBackendImagesLoaded;
    engine::Event<> OnBackendDataReceivedNotification;

    void RegisterOnBackendDataReceived();
    void Initialize();
    void OnBackendDataReceived(const std::string& json);
    void ProcessCPData(const std::string& json, bool isFromBackend);
    bool IsAProcessOnGoing() const;
    void LaunchSpriteLoadProcess(CPDataPageKind kind, const std::string& name, const std::string& address,
                                 ImageCallback callback);

    const std::string& CpJsonData() const { return cpJsonData; }
    int RunningCount(CPDataPageKind kind) const;

    // The file name the cache keeps an image address under, or empty when the address is
    // refused (not http or https, or a name that could leave the cache folder).
    static std::string CacheFileName(const std::string& address, std::string* reason);

    void OnDestroy() override;

private:
    engine::Routine ProcessRequest(std::string name, std::string address, ImageCallback callback);
    void StartDownload(CPDataPageKind kind, const std::string& name, const std::string& address,
                       ImageCallback callback);
    void StartImageDownloads(const std::shared_ptr<CPData>& record);
    void SpriteLoadProcessFinish(CPDataPageKind kind);
    int& Counter(CPDataPageKind kind);

    std::shared_ptr<CPData> data;
    std::string cpJsonData;
    bool reprocessCPData = false;
    std::string cpJsonDataToProcess;
    int newsPageRunningProcessCount = 0;
    int promoPageRunningProcessCount = 0;
    int aboutUsRunningProcessCount = 0;
    bool subscribed = false;
};

}  // namespace Tov::CrossPromotion
