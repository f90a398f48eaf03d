/*
 * Runs the expansion-file step the build data asks for and then raises
 * OnProcessBuildPlatformPostSteps. ProcessPostSteps is reached either directly or through the
 * handler's completion event, so listeners must be attached before Initialize: with mode None the
 * event is raised inside that call.
 */
#include "framework/starter/TovStarterBuildPlatformSteps.h"

#include "framework/deploy/BuildChecker.h"
#include "framework/starter/TovStarterLogHelper.h"

namespace Tov::Starter2 {

using Tov::Deploy::Runtime::OBBMode;

void TovStarterBuildPlatformSteps::Initialize() {
    TryDownloadOBB();
}

void TovStarterBuildPlatformSteps::TryDownloadOBB() {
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
    googleOBBDownloadHandler->OnDownloadComplete.Add(
        this, &TovStarterBuildPlatformSteps::OnDownloadComplete);
    googleOBBDownloadHandler->Initialize();
}

// Unsubscribes before raising, so a later completion from the handler does not run the post steps
// again.
void TovStarterBuildPlatformSteps::OnDownloadComplete() {
    if (googleOBBDownloadHandler)
        googleOBBDownloadHandler->OnDownloadComplete.Remove(
            this, &TovStarterBuildPlatformSteps::OnDownloadComplete);
    ProcessPostSteps();
}

void TovStarterBuildPlatformSteps::ProcessPostSteps() {
    OnProcessBuildPlatformPostSteps.Raise();
}

}  // namespace Tov::Starter2
