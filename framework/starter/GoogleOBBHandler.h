#pragma once
// The expansion-file step of the Google Play build, over the store's downloader.
#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Tov::Starter2 {

class GoogleOBBHandler : public engine::Behaviour {
public:
    engine::Event<> OnDownloadComplete;
    bool initialized = false;

    void Initialize();
    void FetchOBB();
    void DispatchComplete();
    static bool NeedFinishDownload();
    static std::string GetFilePathInOBB(const std::string& name);

    void OnApplicationPause(bool paused) override;

    static void describe(engine::ClassBuilder<GoogleOBBHandler>&) {}

private:
    static bool IsGooglePlatform();
};

}  // namespace Tov::Starter2
