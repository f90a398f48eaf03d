#pragma once
// The start-up steps before the intro: the expansion-file step the deployment
// settings ask for.
#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "framework/starter/GoogleOBBHandler.h"
#include "framework/starter/ITovStarterInitializable.h"

namespace Tov::Starter2 {

class TovStarterBuildPlatformSteps : public engine::Behaviour, public ITovStarterInitializable {
public:
    engine::Event<> OnProcessBuildPlatformPostSteps;
    engine::Ref<GoogleOBBHandler> googleOBBDownloadHandler;

    void Initialize() override;
    void TryDownloadOBB();

    static void describe(engine::ClassBuilder<TovStarterBuildPlatformSteps>&) {}

private:
    void OnDownloadComplete();
    void ProcessPostSteps();
};

}  // namespace Tov::Starter2
