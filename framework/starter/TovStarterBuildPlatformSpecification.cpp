/*
 * Decides whether start-up must wait for an expansion file and raises one event when it may go on.
 * The mode in the build data picks the path: None goes straight on, a missing handler logs an
 * error and goes on, and otherwise the handler is started and its completion event brings control
 * back here.
 */
#include "framework/starter/TovStarterBuildPlatformSpecification.h"

#include "framework/deploy/BuildChecker.h"
#include "framework/starter/TovStarterLogHelper.h"

namespace Tov::Starter2 {

using Tov::Deploy::Runtime::OBBMode;

void TovStarterBuildPlatformSpecification::Initialize() {
    TryDownloadOBB();
}

void TovStarterBuildPlatformSpecification::TryDownloadOBB() {
    const OBBMode mode = Tov::Deploy::Runtime::BuildChecker::GetData().ObbMode;
    if (mode == OBBMode::None) {
        ProcessPostSteps();
        return;
    }
    if (!googleOBBDownloadHandler) {
        TovStarterLogHelper::LogError(
            "No expansion-file handler in the scene; skipping the expansion-file step.");
        ProcessPostSteps();
        return;
    }
    // Subscribed before Initialize, so a completion raised during that call is not missed.
    googleOBBDownloadHandler->OnDownloadComplete.Add(
        this, &TovStarterBuildPlatformSpecification::OnDownloadComplete);
    googleOBBDownloadHandler->Initialize();
}

void TovStarterBuildPlatformSpecification::OnDownloadComplete() {
    if (googleOBBDownloadHandler)
        googleOBBDownloadHandler->OnDownloadComplete.Remove(
            this, &TovStarterBuildPlatformSpecification::OnDownloadComplete);
    ProcessPostSteps();
}

void TovStarterBuildPlatformSpecification::ProcessPostSteps() {
    OnProcessBuildPlatformPostSteps.Raise();
}

}  // namespace Tov::Starter2
