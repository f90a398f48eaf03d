/*
 * Checks for the main expansion file and raises OnDownloadComplete when there is nothing to fetch
 * or no way to fetch it. Initialize names the package to the downloader and hands over to
 * FetchOBB, which starts a fetch only while the main file is not found. When the application
 * resumes, the same check runs again and can then report completion.
 */
#include "framework/starter/GoogleOBBHandler.h"

#include "engine/core/Log.h"
#include "framework/deploy/BuildChecker.h"
#include "platform/obb/IExpansionFileDownloader.h"

namespace Tov::Starter2 {

using Tov::Deploy::Runtime::BuildChecker;
using Tov::Deploy::Runtime::OBBMode;

namespace {
platform::IExpansionFileDownloader& Downloader() {
    return platform::ExpansionFileDownloader::Service();
}
}  // namespace

bool GoogleOBBHandler::IsGooglePlatform() {
    return BuildChecker::GetData().DeploymentInfo.IsGooglePlatform();
}

// Listeners have to be added before this call, since it can raise OnDownloadComplete before it
// returns.
void GoogleOBBHandler::Initialize() {
    initialized = true;
    if (!IsGooglePlatform()) {
        DispatchComplete();
        return;
    }
    if (!Downloader().IsAvailable()) {
        // Waiting for a downloader this machine does not have would hold the intro for ever.
        engine::Debug::LogError(
            "OBBDownloader: no expansion-file downloader on this device; going on without the expansion "
            "file.");
        DispatchComplete();
        return;
    }
    const BuildChecker::BuildData& data = BuildChecker::GetData();
    // The expansion file's version is ObbVersion in TextAsset mode and the bundle version code in
    // the other modes.
    const int version = data.ObbMode == OBBMode::TextAsset ? data.ObbVersion : data.BundleVersionCode;
    engine::Debug::Log("OBBDownloader.Initialize: " + data.BundleIdentifier + " " + std::to_string(version));
    Downloader().SetPackage(data.BundleIdentifier, version);
    Downloader().Initialize();
    FetchOBB();
}

void GoogleOBBHandler::FetchOBB() {
    engine::Debug::Log("OBBDownloader.FetchOBB");
    if (NeedFinishDownload())
        Downloader().FetchOBB();
    else
        DispatchComplete();
}

// False also means that no download is possible here, so FetchOBB completes instead of waiting.
bool GoogleOBBHandler::NeedFinishDownload() {
    if (!IsGooglePlatform() || !Downloader().IsAvailable())
        return false;
    const std::string folder = Downloader().GetExpansionFilePath();
    engine::Debug::Log("OBBDownloader.ExpansionFilePath: " + folder);
    const std::optional<std::string> mainPath = Downloader().GetMainOBBPath(folder);
    engine::Debug::Log("OBBDownloader.MainOBBPath: " + mainPath.value_or(""));
    return !mainPath.has_value();
}

// The archive's path goes before "!/" and the entry's name after it. Without a main file the path
// part is empty.
std::string GoogleOBBHandler::GetFilePathInOBB(const std::string& name) {
    const std::string folder = Downloader().GetExpansionFilePath();
    return "jar:file://" + Downloader().GetMainOBBPath(folder).value_or("") + "!/" + name;
}

void GoogleOBBHandler::DispatchComplete() {
    OnDownloadComplete.Raise();
}

// Before Initialize the downloader has no package set, so a resume is ignored until then. Each
// later resume with the file in place raises OnDownloadComplete again.
void GoogleOBBHandler::OnApplicationPause(bool paused) {
    if (paused || !initialized || !IsGooglePlatform() || !Downloader().IsAvailable())
        return;
    FetchOBB();
}

}  // namespace Tov::Starter2
