/*
 * Gathers the end state of a run into one JSON text and stores it in a file. Build reads the scene
 * manager, the current world, the log counters and the application's link list as they stand at
 * the call, so it has to run while the world still exists if objects are to be reported. Write is
 * separate and takes finished text, so it needs no engine state.
 */
#include "app/RunReport.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/ObjectLocator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"

namespace app {

std::string RunReport::Build(int frames, double seconds, const std::vector<std::string>& tracked) {
    // The ordered variant keeps keys in the order they are assigned here; the plain json type
    // would sort them by name.
    nlohmann::ordered_json j;
    j["frames"] = frames;
    j["seconds"] = seconds;
    nlohmann::ordered_json scenes = nlohmann::ordered_json::array();
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
        scenes.push_back(engine::SceneManager::GetSceneAt(i).name());
    j["scenes"] = scenes;
    engine::Scene active = engine::SceneManager::GetActiveScene();
    j["activeScene"] = active.IsValid() ? active.name() : std::string();
    engine::World* world = engine::World::CurrentOrNull();
    // With no current world the count is 0, and the tracked names below come out as not found.
    j["objects"] = world ? world->ObjectCount() : 0;
    j["log"] = {{"errors", engine::Debug::Count(engine::LogType::Error)},
                {"warnings", engine::Debug::Count(engine::LogType::Warning)},
                {"exceptions", engine::Debug::Count(engine::LogType::Exception)}};
    nlohmann::ordered_json t = nlohmann::ordered_json::object();
    for (const std::string& name : tracked) {
        engine::GameObject* go = ObjectLocator::Find(name);
        // A missing object keeps these zeros, so its entry has the same position and rotation
        // fields as a found one; only "found" tells them apart.
        engine::Vector3 p{0}, r{0};
        if (go) {
            p = go->transform()->position();
            r = go->transform()->eulerAngles();
        }
        // Adding zero turns -0 into 0, which reads better in a report.
        p += engine::Vector3(0.0f);
        r += engine::Vector3(0.0f);
        // Entries are keyed by name, so a name tracked twice gives one entry, the second pass
        // replacing the first.
        t[name] = {{"found", go != nullptr},
                   {"active", go != nullptr && go->activeInHierarchy()},
                   {"position", {p.x, p.y, p.z}},
                   {"rotation", {r.x, r.y, r.z}}};
        // A tracked label also reports what it shows.
        if (const engine::Text* text = go ? go->GetComponent<engine::Text>() : nullptr)
            t[name]["text"] = text->text();
    }
    j["tracked"] = t;
    // Links handed to the system's opener during the run, in order.
    j["openedURLs"] = engine::Application::OpenedURLs();
    return j.dump(2) + "\n";
}

bool RunReport::Write(const std::string& path, const std::string& json, std::string* error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out)
        out << json;
    // One test covers both a file that did not open, where the write above was skipped, and a
    // write that put the stream in a failed state.
    if (!out) {
        if (error)
            *error = "cannot write the report to " + path;
        return false;
    }
    return true;
}

}  // namespace app
