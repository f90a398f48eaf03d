/*
 * Keeps a JSON list of the group's apps in a shared folder and publishes their bundle identifiers
 * in installedApps. Initialize prepares the folder, then ProcessFile reads the list, drops entries
 * whose folder is gone or lies outside, adds this app if absent, and saves if something changed.
 * The app's own identifier comes from BuildChecker, so the first run may trigger loading of the
 * build data. A list that cannot be read or parsed is left on disk as it is.
 */
#include "framework/core/appgroup/TovBaseAppGroupManager.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/io/FileIO.h"
#include "framework/core/TovLogger.h"
#include "framework/deploy/BuildChecker.h"

namespace Tov::Base::AppGroup {

namespace fs = std::filesystem;

namespace {

const std::string kTag = std::string("<color=orange>") + "TovBaseAppGroupManager" + "</color>";
const std::string kErrorTag = std::string("<color=red>") + "TovBaseAppGroupManager" + "</color>";

std::unique_ptr<TovBaseAppGroupManager>& Slot() {
    static std::unique_ptr<TovBaseAppGroupManager> instance;
    static bool registered = false;
    // Registered once, however often the slot is used. When the callback runs, the manager is
    // destroyed and pointers from Instance() dangle; the next Instance() call makes a new one.
    if (!registered) {
        registered = true;
        engine::ResetRegistry::Add([] { instance.reset(); });
    }
    return instance;
}

// Whether `path` names a folder inside `container` (lexically, symbolic links resolved),
// so that another app's entry can never make us look anywhere else.
bool InsideContainer(const fs::path& container, const std::string& path) {
    if (path.empty())
        return false;
    std::error_code ec;
    // Both paths are resolved the same way before comparing, so ".." parts and links cannot make
    // an outside folder look like an inside one. weakly_canonical also accepts a path whose tail
    // does not exist.
    const fs::path base = fs::weakly_canonical(container, ec);
    if (ec)
        return false;
    const fs::path target = fs::weakly_canonical(fs::path(path), ec);
    if (ec)
        return false;
    // Compares whole path components: for container /d/G, the path /d/G2/x fails at "G2" against
    // "G", though a plain text prefix test would accept it.
    auto b = base.begin(), t = target.begin();
    for (; b != base.end(); ++b, ++t)
        if (t == target.end() || *b != *t)
            return false;
    // Something must remain after the container's own components, so the container itself does not
    // count as an app folder.
    return t != target.end();
}

}  // namespace

TovBaseAppGroupManager* TovBaseAppGroupManager::Instance() {
    auto& slot = Slot();
    if (!slot)
        slot = std::make_unique<TovBaseAppGroupManager>();
    return slot.get();
}

std::string TovBaseAppGroupManager::SharedFolderPath() {
    return (fs::path(engine::Application::persistentDataPath()) / "AppGroups" / AppGroupName).string();
}

std::string TovBaseAppGroupManager::OwnIdentifier() {
    // When the settings cannot be read this is BuildChecker's placeholder identifier, and the app
    // is then listed under that name.
    return Tov::Deploy::Runtime::BuildChecker::GetData().BundleIdentifier;
}

void TovBaseAppGroupManager::Initialize() {
    // Cleared before the early returns: ProcessFile appends, so a second run would otherwise list
    // apps twice, and a failed run would keep old ones.
    installedApps.clear();
    const auto platform = engine::Application::platform();
    if (platform != engine::Application::Platform::IPhone &&
        platform != engine::Application::Platform::Editor)
        return;
    const std::string folder = SharedFolderPath();
    std::error_code ec;
    fs::create_directories(folder, ec);
    // An existing folder is no error for create_directories; the second test makes sure that what
    // stands there is a folder.
    if (ec || !fs::is_directory(folder, ec)) {
        TovLogger::Log(
            kTag, std::string("Shared folder path is null. App is not part of the group: ") + AppGroupName);
        return;
    }
    ProcessFile(folder);
}

void TovBaseAppGroupManager::ProcessFile(const std::string& folder) {
    const fs::path file = fs::path(folder) / JSONFileName;
    TovBaseAppGroupJSONData data;
    std::error_code ec;
    // Without a file the list starts empty, and the entry added for this app below causes the file
    // to be created.
    if (fs::exists(file, ec)) {
        std::string error;
        // The size is checked before reading, so an oversized file is not pulled into memory.
        const auto size = fs::file_size(file, ec);
        std::string text;
        if (ec) {
            error = ec.message();
        } else if (size > TovBaseAppGroupJSONData::kMaxBytes) {
            error =
                "the file is larger than " + std::to_string(TovBaseAppGroupJSONData::kMaxBytes) + " bytes";
        } else {
            std::ifstream in(file, std::ios::binary);
            std::ostringstream buffer;
            buffer << in.rdbuf();
            if (!in && !in.eof())
                error = "cannot read " + file.string();
            text = buffer.str();
        }
        // The error text, not the return value, carries the outcome from here on, which works
        // because error starts empty and FromJson fills it on each refusal.
        if (error.empty())
            TovBaseAppGroupJSONData::FromJson(text, data, error);
        if (!error.empty()) {
            TovLogger::LogError(kErrorTag, "Failed to load or create file.\n" + error);
            // Leaves before the save below, so a damaged file is not overwritten, and
            // installedApps stays empty.
            return;
        }
    }

    bool changed = false;
    std::vector<TovBaseIOSAppData> kept;
    for (TovBaseIOSAppData& app : data.appDatas) {
        // Only folders inside the container are looked at; anything else counts as gone.
        if (InsideContainer(folder, app.dataPath) && fs::is_directory(app.dataPath, ec)) {
            kept.push_back(std::move(app));
        } else {
            TovLogger::Log(kTag, "Removed " + app.bundleID + " from " + JSONFileName);
            changed = true;
        }
    }
    data.appDatas = std::move(kept);

    // If this app's own entry was dropped above, it counts as absent here and is added again with
    // a fresh folder path.
    const std::string own = OwnIdentifier();
    bool present = false;
    for (const TovBaseIOSAppData& app : data.appDatas) present |= app.bundleID == own;
    if (!present) {
        // This app's data folder in the container.
        const fs::path dataPath = fs::path(folder) / own;
        fs::create_directories(dataPath, ec);
        data.appDatas.push_back({own, dataPath.string()});
        TovLogger::Log(kTag, "Added AppData for: " + own);
        changed = true;
    }
    if (changed) {
        // A unique temp file beside it, renamed over it: a killed run leaves the old list whole.
        std::string error;
        if (!engine::FileIO::WriteAtomic(file.string(), data.ToJson(), &error)) {
            // A failed save is logged and no more: the list in memory is still published below.
            TovLogger::LogError(kErrorTag, "Failed to save JSON data.\n" + error);
        }
    }

    std::string list = "Apps in App Group:\n";
    for (size_t i = 0; i < data.appDatas.size(); ++i) {
        installedApps.push_back(data.appDatas[i].bundleID);
        list += std::to_string(i + 1) + ". " + data.appDatas[i].bundleID + "\n";
    }
    TovLogger::Log(kTag, list);
}

}  // namespace Tov::Base::AppGroup
