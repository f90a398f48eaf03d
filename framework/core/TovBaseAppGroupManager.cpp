/*
 * Resets the list of installed apps and reports a missing shared folder. SharedFolderPath returns
 * an empty path, so on iPhone and in the editor Initialize passes the message to the logger on
 * each call; other platforms return before that.
 */
#include "framework/core/TovBaseAppGroupManager.h"

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "framework/core/TovLogger.h"

#ifndef BUSGAME_APP_GROUP_NAME
// Used only when the build does not define the group name itself.
#define BUSGAME_APP_GROUP_NAME ""
#endif

namespace Tov::Base::AppGroup {

const std::string& TovBaseAppGroupManager::AppGroupName() {
    static const std::string name = BUSGAME_APP_GROUP_NAME;
    return name;
}

TovBaseAppGroupManager& TovBaseAppGroupManager::Instance() {
    static TovBaseAppGroupManager instance;
    static const bool registered = [] {
        // Assigns a fresh object in place, so references handed out earlier stay valid after a
        // reset.
        engine::ResetRegistry::Add([] { instance = TovBaseAppGroupManager(); });
        return true;
    }();
    (void)registered;
    return instance;
}

std::string TovBaseAppGroupManager::SharedFolderPath() {
    return "";
}

void TovBaseAppGroupManager::Initialize() {
    // Cleared before the platform check, so the list is emptied on every platform.
    installedApps.clear();
    using Platform = engine::Application::Platform;
    const Platform platform = engine::Application::platform();
    if (platform != Platform::IPhone && platform != Platform::Editor)
        return;
    if (SharedFolderPath().empty()) {
        static const std::string tag = TovLogger::ColorTag("orange", "TovBaseAppGroupManager");
        TovLogger::Log(tag, "Shared folder path is null. App is not part of the group: " + AppGroupName());
    }
}

}  // namespace Tov::Base::AppGroup
